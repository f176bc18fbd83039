#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velmora::coderepair {

// A repair's private copy of the viewer's text, converted in place and then handed to the
// viewer whole. For a text of hundreds of MB, mapping the fresh memory page by page costs
// several times the copy itself, so the copy asks the system for large pages where it offers
// them; that changes nothing but the time.
// The copy of a large text takes a while and dispatches nothing, so it is made in stretches and
// asks `goOn` between them, when given; a no stops it short, and the caller drops the copy.
std::string MakeWorkingCopy(std::string_view text, const std::function<bool()>& goOn = {});

}  // namespace velmora::coderepair
