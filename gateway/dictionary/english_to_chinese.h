// English to Chinese, word by word, one line at a time.
#pragma once

#include <string>
#include <string_view>

namespace dictionary {

class DataFile;

// The line (without line breaks) in Chinese: the longest known phrase at each word
// (ignoring case), else the word through its base form (plural, -ed, -ing, 's); words
// no entry has stay as they are, and so do numbers and other text. Spaces between two
// Chinese pieces go; a comma, full stop, colon, semicolon, question or exclamation mark
// that ends a clause becomes its Chinese counterpart.
std::string EnglishToChinese(const DataFile& data, std::string_view line);

}  // namespace dictionary
