#pragma once

#include <string>
#include <string_view>

namespace engine {

// The text percent-encoded as UTF-8 bytes for a URL's query value or path segment: every byte
// but the unreserved ones (letters, digits, "-._~") becomes %XX, so line breaks, spaces and
// reserved characters arrive as part of the value. Characters in `keep` stay as they are.
std::string PercentEncode(std::string_view text, std::string_view keep = {});
// Bytes as base64url without padding (RFC 4648, section 5): safe in a query as it stands.
std::string Base64UrlEncode(std::string_view bytes);

}  // namespace engine
