// A uiautomationcore.dll that writes down the UI Automation notifications a
// program raises, for a Wine whose own DLL has no UiaRaiseNotificationEvent
// (tests/wine/msaa_e2e.sh puts it in the prefix's system folder). It appends
// one line a call to the file that NIMBREL_UIA_RECORD names:
//   notification CLASS KIND PROCESSING "DISPLAY" "ACTIVITY"
// CLASS is the window class of the provider's window ("unknown" for a
// provider this DLL did not hand out); KIND and PROCESSING are the
// enumerations' names as the Windows SDK spells them after their prefix
// (ActionCompleted, ImportantMostRecent), or their number when unknown; the
// strings in UTF-8. When a process that was handed a host provider ends, it
// adds
//   providers left N
// the host providers handed out and never released.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <oleauto.h>
#include <uiautomationcore.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "win32/com_object.h"

namespace {

std::mutex lock;
std::set<const void*> live;  // the providers handed out and not yet released
bool handedOut = false;

std::string Utf8(const wchar_t* text, UINT length) {
  if (!text || length == 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), size, nullptr, nullptr);
  return out;
}

std::string Utf8(BSTR text) { return text ? Utf8(text, SysStringLen(text)) : std::string(); }

void Record(const std::string& line) {
  const DWORD size = GetEnvironmentVariableW(L"NIMBREL_UIA_RECORD", nullptr, 0);
  if (size == 0) return;
  std::wstring path(size, L'\0');
  path.resize(GetEnvironmentVariableW(L"NIMBREL_UIA_RECORD", path.data(), size));
  const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

// A host provider: enough of one to be handed back, with its window.
class HostProvider final : public nimbrel::win32::ComObject<IRawElementProviderSimple> {
 public:
  explicit HostProvider(HWND window) : window_(window) {
    const std::lock_guard<std::mutex> held(lock);
    live.insert(this);
    handedOut = true;
  }

  HWND Window() const { return window_; }

  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
    if (!options) return E_POINTER;
    *options = ProviderOptions_ServerSideProvider;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override {
    if (!pattern) return E_POINTER;
    *pattern = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID, VARIANT* value) override {
    if (!value) return E_POINTER;
    VariantInit(value);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
    if (!host) return E_POINTER;
    *host = nullptr;
    return S_OK;
  }

 private:
  ~HostProvider() override {
    const std::lock_guard<std::mutex> held(lock);
    live.erase(this);
  }

  HWND window_;
};

std::string NameOf(int value, const char* const* names, int count) {
  return value >= 0 && value < count ? names[value] : std::to_string(value);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH && handedOut) Record("providers left " + std::to_string(live.size()));
  return TRUE;
}

extern "C" __declspec(dllexport) HRESULT WINAPI
    UiaHostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider) {
  if (!provider) return E_INVALIDARG;
  *provider = nullptr;
  if (!IsWindow(window)) return E_INVALIDARG;
  *provider = new HostProvider(window);
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple* provider, int kind,
                                                                          int processing, BSTR display, BSTR activity) {
  static const char* const kKinds[] = {"ItemAdded", "ItemRemoved", "ActionCompleted", "ActionAborted", "Other"};
  static const char* const kProcessings[] = {"ImportantAll", "ImportantMostRecent",   "All",
                                             "MostRecent",   "CurrentThenMostRecent", "ImportantCurrentThenMostRecent"};
  std::string windowClass = "unknown";
  {
    const std::lock_guard<std::mutex> held(lock);
    if (live.count(provider) != 0) {
      char name[256] = {};
      GetClassNameA(static_cast<HostProvider*>(provider)->Window(), name, sizeof name);
      windowClass = name;
    }
  }
  Record("notification " + windowClass + " " + NameOf(kind, kKinds, 5) + " " + NameOf(processing, kProcessings, 6) +
         " \"" + Utf8(display) + "\" \"" + Utf8(activity) + "\"");
  return S_OK;
}
