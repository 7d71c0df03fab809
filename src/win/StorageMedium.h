#pragma once
// What a data object hands out, owned: the storage medium of IDataObject::GetData
// (released with ReleaseStgMedium, which also lets go of pUnkForRelease) and the lock on
// a global memory block (unlocked when the scope ends).
//
//   StorageMedium medium = GetGlobalData(data, CF_TEXT);
//   LockedGlobal<char> text(medium.hGlobal());
//   if (text) Use(text.get(), text.size());
#include <windows.h>
#include <objidl.h>

#include <cstddef>
#include <utility>

namespace qel {

class StorageMedium {
 public:
  StorageMedium() noexcept = default;
  StorageMedium(StorageMedium&& other) noexcept : medium_(std::exchange(other.medium_, STGMEDIUM{})) {}
  StorageMedium& operator=(StorageMedium&& other) noexcept {
    if (this != &other) {
      reset();
      medium_ = std::exchange(other.medium_, STGMEDIUM{});
    }
    return *this;
  }
  StorageMedium(const StorageMedium&) = delete;
  StorageMedium& operator=(const StorageMedium&) = delete;
  ~StorageMedium() { reset(); }

  // For GetData: releases what is held and hands out the empty medium.
  STGMEDIUM* put() noexcept {
    reset();
    return &medium_;
  }
  const STGMEDIUM& get() const noexcept { return medium_; }
  // The global memory block; none unless the medium is one.
  HGLOBAL hGlobal() const noexcept { return medium_.tymed == TYMED_HGLOBAL ? medium_.hGlobal : nullptr; }
  explicit operator bool() const noexcept { return medium_.tymed != TYMED_NULL; }

  void reset() noexcept {
    if (medium_.tymed != TYMED_NULL) ReleaseStgMedium(&medium_);
    medium_ = STGMEDIUM{};
  }

 private:
  STGMEDIUM medium_{};
};

// The data object's content in `format` as global memory; an empty medium when the object
// is none or does not give it.
inline StorageMedium GetGlobalData(IDataObject* data, CLIPFORMAT format) {
  StorageMedium medium;
  FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  if (!data || FAILED(data->GetData(&wanted, medium.put()))) medium.reset();
  return medium;
}

// A global memory block locked for as long as this lives. Empty (get() null, size() 0)
// when there is no block or it could not be locked.
template <typename T = void>
class LockedGlobal {
 public:
  explicit LockedGlobal(HGLOBAL memory) noexcept
      : memory_(memory), data_(memory ? static_cast<T*>(::GlobalLock(memory)) : nullptr) {}
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;
  ~LockedGlobal() {
    if (data_) ::GlobalUnlock(memory_);
  }

  T* get() const noexcept { return data_; }
  explicit operator bool() const noexcept { return data_ != nullptr; }
  // The block's size in bytes (it may be larger than what was asked for).
  size_t size() const noexcept { return data_ ? ::GlobalSize(memory_) : 0; }

 private:
  HGLOBAL memory_;
  T* data_;
};

}  // namespace qel
