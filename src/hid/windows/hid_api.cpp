/*
 * Loads the HID and SetupApi libraries at run time and binds each required entry point. The first
 * library or function that cannot be found is recorded in missing_, and available() stays false
 * after that. The two configuration-manager functions are looked up on their own and may stay null
 * without affecting availability. The destructor frees whichever libraries loaded.
 */
#include "hid/windows/hid_api.h"

namespace vestrix::hid::windows_hid {

// bind does nothing after the first failure, so missing_ names only the first gap: a library that
// did not load by its name alone, a missing function as "library!function", such as
// "hid.dll!HidP_GetCaps".
template <class F>
void HidApi::bind(HMODULE library, const char* libraryName, F& entry, const char* name) {
  if (!missing_.empty()) return;
  if (library == nullptr) {
    missing_ = libraryName;
    return;
  }
  entry = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
  if (entry == nullptr) missing_ = std::string(libraryName) + "!" + name;
}

HidApi::HidApi(const wchar_t* hidLibrary, const wchar_t* setupLibrary)
    // From the system's folder only: a hid.dll beside the program, or in the
    // folder it was started from, is never the one loaded.
    : hid_(::LoadLibraryExW(hidLibrary, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)),
      setup_(::LoadLibraryExW(setupLibrary, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
  // Narrowed one character at a time, which keeps ASCII names like the defaults intact.
  const std::string hidName(hidLibrary, hidLibrary + wcslen(hidLibrary));
  const std::string setupName(setupLibrary, setupLibrary + wcslen(setupLibrary));
  bind(hid_, hidName.c_str(), HidD_GetHidGuid, "HidD_GetHidGuid");
  bind(hid_, hidName.c_str(), HidD_GetAttributes, "HidD_GetAttributes");
  bind(hid_, hidName.c_str(), HidD_GetProductString, "HidD_GetProductString");
  bind(hid_, hidName.c_str(), HidD_GetSerialNumberString, "HidD_GetSerialNumberString");
  bind(hid_, hidName.c_str(), HidD_GetPreparsedData, "HidD_GetPreparsedData");
  bind(hid_, hidName.c_str(), HidD_FreePreparsedData, "HidD_FreePreparsedData");
  bind(hid_, hidName.c_str(), HidP_GetCaps, "HidP_GetCaps");
  bind(setup_, setupName.c_str(), SetupDiGetClassDevsW, "SetupDiGetClassDevsW");
  bind(setup_, setupName.c_str(), SetupDiEnumDeviceInterfaces, "SetupDiEnumDeviceInterfaces");
  bind(setup_, setupName.c_str(), SetupDiGetDeviceInterfaceDetailW, "SetupDiGetDeviceInterfaceDetailW");
  bind(setup_, setupName.c_str(), SetupDiDestroyDeviceInfoList, "SetupDiDestroyDeviceInfoList");
  // Lookup failure here leaves the pointer null, which makes PortOf return an empty port instead
  // of making the services unavailable.
  if (setup_ != nullptr) {
    CM_Get_Parent =
        reinterpret_cast<decltype(CM_Get_Parent)>(reinterpret_cast<void*>(::GetProcAddress(setup_, "CM_Get_Parent")));
    CM_Get_DevNode_Registry_PropertyW = reinterpret_cast<decltype(CM_Get_DevNode_Registry_PropertyW)>(
        reinterpret_cast<void*>(::GetProcAddress(setup_, "CM_Get_DevNode_Registry_PropertyW")));
  }
}

HidApi::~HidApi() {
  if (hid_ != nullptr) ::FreeLibrary(hid_);
  if (setup_ != nullptr) ::FreeLibrary(setup_);
}

// Without the services the result stays the zeroed GUID, and HidD_GetHidGuid is never called
// through a null pointer.
GUID HidApi::hidGuid() const {
  GUID guid{};
  if (available()) HidD_GetHidGuid(&guid);
  return guid;
}

}  // namespace vestrix::hid::windows_hid
