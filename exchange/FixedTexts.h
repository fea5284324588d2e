#pragma once
// The fixed texts the window and the page show beside the exchange format's sentences, in UTF-8:
// the one table both read (the page through its core). They are the partners' copies' own texts.
//
// | Text             | The window          | The page         | When                           |
// |------------------|---------------------|------------------|--------------------------------|
// | EmptyKey         | message box         | status line      | Encrypt or Decrypt, empty key  |
// | CipherTextCopied | status line         | status line      | Button6 copied Memo_A          |
// | MessageCopied    | status line         | status line      | Button7 copied Memo_B          |
// | RecommendCopied  | message box         | (no Recommend)   | Button3 copied the invitation  |

#include <string_view>

namespace FixedTexts {

inline constexpr std::string_view EmptyKey = "密匙密码不能为空.";
inline constexpr std::string_view CipherTextCopied = "加密信息复制成功.";
inline constexpr std::string_view MessageCopied = "明文信息复制成功.";
inline constexpr std::string_view RecommendCopied = "Quillmere下载地址复制成功!";

}  // namespace FixedTexts
