#include "WPRtfKeywords.h"

#include <unordered_map>

namespace wp {

const WPRtfKeyword *rtfKeyword(std::string_view word)
{
    static const std::unordered_map<std::string_view, WPRtfKeyword> table = [] {
        std::unordered_map<std::string_view, WPRtfKeyword> m;
#define WP_RTF_ENTRY(word, kind, topic, ch)                                                                            \
    m.emplace(#word, WPRtfKeyword{Kw::k_##word, WPRtfKind::kind, WPRtfTopic::topic, char16_t(ch)});
        WP_RTF_KEYWORDS(WP_RTF_ENTRY)
#undef WP_RTF_ENTRY
#define WP_RTF_ALIAS(word, target) m.emplace(#word, m.at(#target));
        WP_RTF_KEYWORD_ALIASES(WP_RTF_ALIAS)
#undef WP_RTF_ALIAS
        return m;
    }();
    const auto it = table.find(word);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace wp
