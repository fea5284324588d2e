#pragma once
// The window benchmarks' message: chat-like lines of Chinese and ASCII.

#include "CodePage.h"

#include <string>

// Lines in UTF-8, exactly `bytes` long in code page 936 with CR LF line breaks; 'x' fills what
// whole lines leave.
inline std::string ChatText(std::size_t bytes) {
    std::string lines;
    for (int number = 0; number < 64; ++number) {
        lines += "第" + std::to_string(number) +
                 "行：今天下午三点在老地方见面，带上资料。 see you at 3pm\n";
    }
    const std::size_t linesBytes = CodePage::Encode(lines).size();
    std::string text;
    text.reserve(bytes / linesBytes * lines.size() + lines.size());
    std::size_t textBytes = 0;
    for (; textBytes + linesBytes <= bytes; textBytes += linesBytes) text += lines;
    text.append(bytes - textBytes, 'x');
    return text;
}
