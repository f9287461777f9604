// Chinese to English, word by word, one line at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dictionary {

class DataFile;

// The words that segmentation finds in the line's runs of ideographs, in order: the
// sequence of dictionary words (or, where none fits, single characters) with the
// highest probability, glossary phrases covering as much as they can.
std::vector<std::string_view> SegmentChinese(const DataFile& data, std::string_view line);

// The line (without line breaks) in English: each word's rendering, separated by
// single spaces; Chinese punctuation as ASCII punctuation attached to the word before
// it; a sentence's first word capitalised; Latin text and numbers as they are
// (full-width letters and digits as ASCII); particles left out, and so are classifiers
// after a number or demonstrative.
std::string ChineseToEnglish(const DataFile& data, std::string_view line);

}  // namespace dictionary
