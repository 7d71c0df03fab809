#include "tabsets/LiveRecord.h"

#include <objbase.h>

#include <utility>

#include "settings/Win32Registry.h"
#include "win/Text.h"

namespace qel {

std::u16string NewGuidKeyName() {
  GUID guid{};
  if (FAILED(CoCreateGuid(&guid))) return {};
  std::array<uint8_t, 8> tail{};
  for (size_t i = 0; i < tail.size(); ++i) tail[i] = guid.Data4[i];
  return GuidKeyName(guid.Data1, guid.Data2, guid.Data3, tail);
}

LiveRecord::LiveRecord(WaitHost* host) : name_(NewGuidKeyName()) {
  // The object first: a record is never in the registry without its window holding it.
  if (!name_.empty()) object_.reset(CreateMutexW(nullptr, FALSE, W(LiveRecordObjectName(name_))));
  // Manual-reset: a host may look at it more than once before the wait resets it.
  wake_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  dropped_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!object_ || !wake_ || !dropped_) {
    removed_ = true;
    return;
  }
  runner_.Start(*this, host);
}

LiveRecord::~LiveRecord() {
  runner_.Stop();
}

bool LiveRecord::Signalled() {
  // Reset before taking the record: an update after this sets it again.
  ResetEvent(wake_.get());
  WritePending();
  return !removed_;
}

unique_handle LiveRecord::ClaimOrphan(const std::u16string& recordName) {
  unique_handle claim(CreateMutexW(nullptr, FALSE, W(LiveRecordObjectName(recordName))));
  // CreateMutexW also opens an object that exists, and keeping that handle would hold the object
  // alive after its window ended.
  if (claim && GetLastError() == ERROR_ALREADY_EXISTS) claim.reset();
  return claim;
}

void LiveRecord::Update(SessionRecord record) {
  if (removed_) return;
  {
    std::lock_guard lock(pendingMutex_);
    pending_ = std::move(record);
  }
  SetEvent(wake_.get());
}

void LiveRecord::WritePending() {
  std::lock_guard writing(writeMutex_);
  if (removed_) return;
  std::optional<SessionRecord> record;
  {
    std::lock_guard lock(pendingMutex_);
    record.swap(pending_);
  }
  if (!record) return;
  Win32Registry registry;
  std::u16string path = LiveRecordPath(name_);
  if (record->folders.empty()) {
    registry.DeleteTree(path);
    written_.reset();
    return;
  }
  // Each navigation changes a value or two of the record: those alone are written.
  bool whole = WriteSession(registry, path, *record, WithBounds::kYes, written_ ? &*written_ : nullptr);
  if (whole)
    written_ = std::move(record);
  else
    written_.reset();
}

void LiveRecord::Remove() {
  // Set before the lock is taken: a write still waiting for the lock then finds it and gives up,
  // so the deletion comes last.
  removed_ = true;
  std::lock_guard writing(writeMutex_);
  if (!name_.empty()) Win32Registry().DeleteTree(LiveRecordPath(name_));
}

}  // namespace qel
