#include <emscripten/emscripten.h>

#include "platform/native/SdlDesktopHost.h"

namespace native {

namespace {

// The browser's share sheet where it has one (a phone's), else its clipboard. Both finish after
// this returns: a refusal is logged by the page, as a phone's toast would pass unnoticed. A share
// the player cancels is no failure.
// clang-format off
EM_JS(void, pelmora_share_text, (const char* text), {
    const value = UTF8ToString(text);
    const copy = () => {
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(value).catch((e) => console.warn('Pelmora: the clipboard refused the text:', e));
        } else {
            console.warn('Pelmora: this browser can neither share nor copy text');
        }
    };
    if (navigator.share) {
        navigator.share({ text: value }).catch((e) => { if (!e || e.name !== 'AbortError') copy(); });
    } else {
        copy();
    }
});
// clang-format on

}  // namespace

void SdlDesktopHost::SetClipboard(const std::string& text) {
    pelmora_share_text(text.c_str());
}

}  // namespace native
