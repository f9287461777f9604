// Cutting the translation out of the service's reply. The reply is JSON, but only
// the text between two markers is needed, so it is cut rather than parsed.
#pragma once

#include <cstdint>

#include "text/text.h"

// The text between the end of the first start marker at or after startPosition
// and the beginning of the first end marker after it; empty when either is
// missing. In a marker, the placeholder "#引号" stands for a double quote so
// callers can write markers without quoting. Matching moves by characters (never
// from a trail byte) and, unless caseSensitive, ignores the case of ASCII letters.
// An empty end marker gives the empty text; an empty start marker matches at the
// first byte.
Text TextBetween(const Text& text, const Text& startMarker, const Text& endMarker,
                 int32_t startPosition = 0, bool caseSensitive = false);

// The value of "dst" in the reply, its JSON escapes still in place; empty when the
// reply has none (a failed request gives an empty reply).
Text ExtractTranslation(const Text& reply);
