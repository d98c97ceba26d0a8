#include "app/win32/accessible_description.h"

// The GUIDs of the annotation service are defined here, from the system's header, so that the
// program needs no import library for them; the service itself comes through COM.
#include <initguid.h>
// after initguid.h, which makes its GUIDs definitions
#include <oleacc.h>

namespace orvinta {

void SetAccessibleDescriptions(const std::vector<std::pair<HWND, std::wstring>>& descriptions) {
  IAccPropServices* services = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services))) ||
      services == nullptr)
    return;
  for (const auto& [control, text] : descriptions)
    (void)services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                   PROPID_ACC_DESCRIPTION, text.c_str());
  services->Release();
}

}  // namespace orvinta
