#pragma once
// What every COM object of the program has alike: its reference count, and
// the answer to QueryInterface for IUnknown, its interface and the ones that
// interface derives from. It is deleted with its last reference.

#include <windows.h>

#include <unknwn.h>

namespace nimbrel::win32 {

// An object implementing `Interface`, which also answers for `Bases`.
template <typename Interface, typename... Bases>
class ComObject : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(Interface) || ((iid == __uuidof(Bases)) || ...)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

 private:
  LONG references_ = 1;  // the creator's
};

}  // namespace nimbrel::win32
