#pragma once
// How many threads a process runs, as the system lists them.
#include <windows.h>
#include <tlhelp32.h>

namespace qel::test {

inline int ThreadCountOf(DWORD processId) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == processId) ++count;
  CloseHandle(snapshot);
  return count;
}

}  // namespace qel::test
