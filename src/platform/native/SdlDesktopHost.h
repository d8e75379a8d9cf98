#pragma once

#include "platform/native/DesktopNative.h"

namespace native {

// The desktop of a windowed run: SDL's clipboard for shared text (desktop/SharedText.cpp; in the
// browser its share sheet, else its clipboard: web/SharedText.cpp), the desktop's browser and
// mail program, and a message box for notices.
class SdlDesktopHost : public DesktopHost {
  public:
    void SetClipboard(const std::string& text) override;
    void OpenUrl(const std::string& url) override;
    void ShowNotice(const std::string& text) override;
};

}  // namespace native
