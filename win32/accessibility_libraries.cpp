/*
 * Resolves COM, oleacc.dll and UI Automation calls at run time and raises notifications through
 * them. Each set of function pointers is filled in once and shared by later callers, which test
 * Ready() before relying on it. A notification passes through both sets: the UI Automation calls
 * are checked first, then the apartment is started, and only then are strings allocated, since
 * their allocator comes from the COM set.
 */
#include "win32/accessibility_libraries.h"

#include <uiautomationcore.h>

#include <iterator>

#include "win32_system/system_library.h"

namespace nimbrel::win32 {

namespace {

// UI Automation's notification, declared here: the compiler's headers have
// neither the function nor its enumerations (uiautomationcore.h of the
// Windows SDK gives their values).
constexpr int kNotificationKindActionCompleted = 2;
constexpr int kNotificationProcessingImportantMostRecent = 1;
using RaiseNotificationFunction = HRESULT WINAPI(IRawElementProviderSimple* provider, int kind, int processing,
                                                 BSTR displayString, BSTR activityId);
using HostProviderFunction = HRESULT WINAPI(HWND window, IRawElementProviderSimple** provider);
constexpr wchar_t kNewsActivity[] = L"Nimbrel.Result";

// uiautomationcore.dll's calls; ready with both.
struct Uia {
  HostProviderFunction* hostProviderFromHwnd = nullptr;
  RaiseNotificationFunction* raiseNotificationEvent = nullptr;

  bool Ready() const { return hostProviderFromHwnd && raiseNotificationEvent; }
};

const Uia& LoadUia() {
  // The static's initializer runs once, so a function not found then stays null for the rest of
  // the run and is not looked up again.
  static const Uia uia = [] {
    // Never freed: the host provider may live on in the DLL.
    const auto* core = new SystemLibrary(L"uiautomationcore.dll");
    Uia loaded;
    loaded.hostProviderFromHwnd = core->Find<HostProviderFunction>("UiaHostProviderFromHwnd");
    loaded.raiseNotificationEvent = core->Find<RaiseNotificationFunction>("UiaRaiseNotificationEvent");
    return loaded;
  }();
  return uia;
}

}  // namespace

const Com& LoadCom() {
  static const Com com = [] {
    // Never freed: the objects handed to screen readers live on in them, up
    // to the program's end.
    const auto* ole32 = new SystemLibrary(L"ole32.dll");
    const auto* oleaut32 = new SystemLibrary(L"oleaut32.dll");
    const auto* oleacc = new SystemLibrary(L"oleacc.dll");
    Com loaded;
    loaded.coInitializeEx = ole32->Find<decltype(CoInitializeEx)>("CoInitializeEx");
    loaded.coUninitialize = ole32->Find<decltype(CoUninitialize)>("CoUninitialize");
    loaded.coDisconnectObject = ole32->Find<decltype(CoDisconnectObject)>("CoDisconnectObject");
    loaded.sysAllocStringLen = oleaut32->Find<decltype(SysAllocStringLen)>("SysAllocStringLen");
    loaded.sysFreeString = oleaut32->Find<decltype(SysFreeString)>("SysFreeString");
    loaded.lresultFromObject = oleacc->Find<decltype(LresultFromObject)>("LresultFromObject");
    loaded.createStdAccessibleObject = oleacc->Find<decltype(CreateStdAccessibleObject)>("CreateStdAccessibleObject");
    return loaded;
  }();
  return com;
}

// Call only once LoadCom().Ready() or ComApartment::Start() has returned true: the allocator's
// pointer is used unchecked. The result is null when memory runs out.
BSTR NewString(const wchar_t* text, std::size_t length) {
  return LoadCom().sysAllocStringLen(text, static_cast<UINT>(length));
}

// CoUninitialize must balance a successful CoInitializeEx on the same thread, so this has to be
// destroyed on the thread that called Start.
ComApartment::~ComApartment() {
  if (started_) LoadCom().coUninitialize();
}

bool ComApartment::Start() {
  const Com& com = LoadCom();
  if (!com.Ready()) return false;
  if (started_) return true;
  const HRESULT started = com.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE, for COM already initialized in this mode, counts as success and also needs its
  // CoUninitialize.
  started_ = SUCCEEDED(started);
  // RPC_E_CHANGED_MODE gives true but leaves started_ false: that call took no reference, so the
  // destructor must not release one.
  return started_ || started == RPC_E_CHANGED_MODE;
}

void RaiseUiaNotification(HWND window, std::wstring_view news, ComApartment& apartment) {
  const Uia& uia = LoadUia();
  // Testing Ready() first means COM isn't started where the notification is lacking.
  if (!uia.Ready() || !apartment.Start()) return;
  IRawElementProviderSimple* host = nullptr;
  if (FAILED(uia.hostProviderFromHwnd(window, &host)) || !host) return;
  const Com& com = LoadCom();
  BSTR display = NewString(news.data(), news.size());
  // The array's size counts the terminating null: 15 elements give a length of 14.
  BSTR activity = NewString(kNewsActivity, std::size(kNewsActivity) - 1);
  if (display && activity) {
    uia.raiseNotificationEvent(host, kNotificationKindActionCompleted, kNotificationProcessingImportantMostRecent,
                               display, activity);
  }
  // SysFreeString ignores null, so this also serves when one allocation failed.
  com.sysFreeString(display);
  com.sysFreeString(activity);
  host->Release();
}

}  // namespace nimbrel::win32
