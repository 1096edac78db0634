#pragma once
#include <string>
#include <string_view>

namespace hexmire {

// Bytes from outside the game (a path, a line of a script) as text any UTF-8 reader takes: valid
// UTF-8 stays as it is, and each byte outside a valid sequence shows as \xNN. A path is
// bytes: a folder named in another encoding must neither make a report unreadable nor make a JSON
// writer throw.
std::string PrintableBytes(std::string_view bytes);

}  // namespace hexmire
