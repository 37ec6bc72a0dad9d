// The news reader's offline parts: the sanitiser against hostile HTML, the
// RSS and Atom reader, the list file and the bounded cache.
#include "site/news/FeedList.h"
#include "site/news/FeedParser.h"
#include "site/news/HtmlSanitizer.h"
#include "site/news/NewsCache.h"
#include "site/news/NewsService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace wm::site;

namespace {

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(WM_NEWS_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Every tag name the sanitised HTML holds.
QStringList tagsOf(const QString& html)
{
    QStringList tags;
    static const QRegularExpression tag(QStringLiteral("<(/?[a-zA-Z0-9]+)"));
    for (auto it = tag.globalMatch(html); it.hasNext();)
        tags << it.next().captured(1).toLower();
    return tags;
}

struct SanitizeCase {
    const char* name;
    const char* input;
    const char* expected;  // exact output
};

class Sanitize : public testing::TestWithParam<SanitizeCase> {};

}  // namespace

TEST_P(Sanitize, GivesExactlyTheSafeForm)
{
    const SanitizeCase& c = GetParam();
    EXPECT_EQ(SanitizeHtml(QString::fromUtf8(c.input), QUrl(QStringLiteral("http://example.org/news/a.html"))),
              QString::fromUtf8(c.expected))
        << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    HostileInputs, Sanitize,
    testing::Values(
        SanitizeCase{"plain", "<p>Hello <b>world</b>.</p>", "<p>Hello <b>world</b>.</p>"},
        SanitizeCase{"script", "a<script>alert(1)</script>b", "ab"},
        SanitizeCase{"script_upper_and_spaced", "a<SCRIPT type=x>alert('</p>')</SCRIPT >b", "ab"},
        SanitizeCase{"unclosed_script_eats_the_rest", "a<script>alert(1)<p>b", "a"},
        SanitizeCase{"style_element", "<style>body{display:none}</style>x", "x"},
        SanitizeCase{"style_attribute", "<p style=\"position:fixed;top:0\">x</p>", "<p>x</p>"},
        SanitizeCase{"class_and_id", "<p class=\"ad\" id=\"KEY\">x</p>", "<p>x</p>"},
        SanitizeCase{"event_handlers", "<b onclick=\"x()\" onmouseover=y()>x</b>", "<b>x</b>"},
        SanitizeCase{"tracking_pixel", "<img src=\"http://t.example/p.gif\" width=1 height=1>x", "x"},
        SanitizeCase{"image_alt_kept_as_text", "<img src=x onerror=alert(1) alt=\"a <chart>\">", "[a &lt;chart&gt;]"},
        SanitizeCase{"iframe", "<iframe src=\"http://evil/\">inner<b>x</b></iframe>y", "y"},
        SanitizeCase{"object_and_embed", "<object data=x><param name=a>t</object><embed src=y>z", "z"},
        SanitizeCase{"svg_with_script", "<svg><script>alert(1)</script><a href=\"http://x/\">l</a></svg>ok", "ok"},
        SanitizeCase{"nested_drop", "<svg><svg></svg>still svg</svg>after", "after"},
        SanitizeCase{"form", "<form action=\"http://evil/\"><input name=p><button>Go</button></form>t", "t"},
        SanitizeCase{"javascript_link", "<a href=\"javascript:alert(1)\">x</a>", "<a rel=\"noopener noreferrer\">x</a>"},
        SanitizeCase{"javascript_with_tab_entity", "<a href=\" java&#x09;script:alert(1)\">x</a>",
                     "<a rel=\"noopener noreferrer\">x</a>"},
        SanitizeCase{"data_link", "<a href=\"data:text/html,<script>\">x</a>", "<a rel=\"noopener noreferrer\">x</a>"},
        SanitizeCase{"relative_link_made_absolute", "<a href=\"b.html\" target=\"_top\">x</a>",
                     "<a href=\"http://example.org/news/b.html\" rel=\"noopener noreferrer\">x</a>"},
        SanitizeCase{"attribute_breakout", "<a href='http://x/\"onclick=\"y'>x</a>",
                     "<a href=\"http://x/%22onclick=%22y\" rel=\"noopener noreferrer\">x</a>"},
        SanitizeCase{"comment", "a<!-- <script>x</script> -->b", "ab"},
        SanitizeCase{"conditional_comment", "a<!--[if IE]><script>x</script><![endif]-->b", "ab"},
        SanitizeCase{"stray_end_tags", "</div></p>x</b>", "x"},
        SanitizeCase{"unclosed_elements_closed", "<ul><li><i>x", "<ul><li><i>x</i></li></ul>"},
        SanitizeCase{"entities_reescaped", "&lt;script&gt;&amp;&#60;&#x3c;", "&lt;script&gt;&amp;&lt;&lt;"},
        SanitizeCase{"lone_angle", "1 < 2 and 3 >2", "1 &lt; 2 and 3 &gt;2"},
        SanitizeCase{"headings_scaled", "<h1>T</h1><h4>s</h4>", "<h3>T</h3><h4>s</h4>"},
        SanitizeCase{"table_spans", "<table><tr><td colspan=\"2\" rowspan=\"x\" bgcolor=red>c</td></tr></table>",
                     "<table><tr><td colspan=\"2\">c</td></tr></table>"},
        SanitizeCase{"meta_and_base", "<meta http-equiv=refresh content=\"0;url=http://evil/\"><base href=http://evil/>x",
                     "x"},
        SanitizeCase{"link_and_noscript", "<link rel=stylesheet href=http://evil/s.css><noscript><p>n</p></noscript>x", "x"},
        SanitizeCase{"video_and_audio", "<video src=http://t/v.mp4 autoplay>v</video><audio src=a>a</audio>x", "x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sanitize, DeepNestingIsBoundedAndBalanced)
{
    QString html;
    for (int i = 0; i < 5000; ++i)
        html += QStringLiteral("<div><b>");
    const QString out = SanitizeHtml(html + QStringLiteral("x"));
    EXPECT_LE(out.count(QStringLiteral("<div>")) + out.count(QStringLiteral("<b>")), 64);
    EXPECT_EQ(out.count(QStringLiteral("<div>")), out.count(QStringLiteral("</div>")));
    EXPECT_EQ(out.count(QStringLiteral("<b>")), out.count(QStringLiteral("</b>")));
}

TEST(Sanitize, TextOfHtml)
{
    EXPECT_EQ(HtmlToText(QStringLiteral("<p>Rain&nbsp;and<br>snow</p><script>x()</script><svg>s</svg> &#233;t&eacute;")),
              QStringLiteral("Rain\u00a0and snow été").simplified());
}

TEST(FeedParser, ReadsRss)
{
    const ParsedFeed parsed = ParseFeed(fixture("rss.xml"), QUrl(QStringLiteral("http://127.0.0.1:9/rss.xml")));
    ASSERT_TRUE(parsed.ok) << qPrintable(parsed.error);
    const Feed& f = parsed.feed;
    EXPECT_EQ(f.title, QStringLiteral("Slow News & Views"));
    EXPECT_EQ(f.language, QStringLiteral("en"));
    ASSERT_EQ(f.items.size(), 2u);
    const FeedItem& first = f.items[0];
    EXPECT_EQ(first.title, QStringLiteral("Leaders meet for peace talks"));
    EXPECT_EQ(first.id, QStringLiteral("slow-1"));
    EXPECT_EQ(first.date, QDateTime(QDate(2026, 12, 14), QTime(7, 30), Qt::UTC));
    // content:encoded wins over the description; links resolve against the item.
    EXPECT_EQ(
        first.html,
        QStringLiteral(
            "<p>The leaders went to the talks and spoke of <b>peace</b>. Farmers say mice ate the grain.</p><p>Read <a "
            "href=\"http://example.org/slow/more.html\" rel=\"noopener "
            "noreferrer\">more</a>.</p>"));
    ASSERT_EQ(first.enclosures.size(), 1u);
    EXPECT_EQ(first.enclosures[0].url, QStringLiteral("http://127.0.0.1:9/audio.wav"));
    EXPECT_EQ(first.enclosures[0].type, QStringLiteral("audio/wav"));
    EXPECT_EQ(f.items[1].html, QStringLiteral("<p>Farmers planted their fields early this year.</p>"));
}

TEST(FeedParser, ReadsAtom)
{
    const ParsedFeed parsed = ParseFeed(fixture("atom.xml"), QUrl(QStringLiteral("http://127.0.0.1:9/atom.xml")));
    ASSERT_TRUE(parsed.ok) << qPrintable(parsed.error);
    const Feed& f = parsed.feed;
    EXPECT_EQ(f.title, QStringLiteral("Learning Podcast"));
    ASSERT_EQ(f.items.size(), 2u);
    EXPECT_EQ(f.items[0].title, QStringLiteral("Episode 12: Weather words"));
    EXPECT_EQ(f.items[0].link, QStringLiteral("http://example.org/podcast/12"));
    EXPECT_EQ(f.items[0].html, QStringLiteral("<div><p>Today we talk about <em>rain</em> and snow.</p></div>"));
    ASSERT_EQ(f.items[0].enclosures.size(), 1u);
    EXPECT_EQ(f.items[0].enclosures[0].type, QStringLiteral("audio/mpeg"));
    // No <published>: the entry's <updated> dates it; a text summary keeps its line break.
    EXPECT_EQ(f.items[1].date, QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC));
    EXPECT_EQ(f.items[1].html, QStringLiteral("Words for food<br>and cooking."));
}

TEST(FeedParser, HostileItemsComeOutClean)
{
    const ParsedFeed parsed = ParseFeed(fixture("hostile.xml"), QUrl(QStringLiteral("http://127.0.0.1:9/h.xml")));
    ASSERT_TRUE(parsed.ok) << qPrintable(parsed.error);
    ASSERT_EQ(parsed.feed.items.size(), 1u);
    const FeedItem& item = parsed.feed.items[0];
    EXPECT_TRUE(parsed.feed.link.isEmpty());
    EXPECT_TRUE(item.link.isEmpty()) << qPrintable(item.link);
    EXPECT_EQ(item.title, QStringLiteral("Trap"));
    static const QStringList allowed{"p", "/p", "a", "/a"};
    for (const QString& tag : tagsOf(item.html))
        EXPECT_TRUE(allowed.contains(tag)) << qPrintable(tag) << " in " << qPrintable(item.html);
    for (const char* bad : {"pwned", "script", "style", "onclick", "onerror", "onmouseover", "tracker", "evil", "target"})
        EXPECT_FALSE(item.html.contains(QLatin1String(bad), Qt::CaseInsensitive)) << bad << " in " << qPrintable(item.html);
    EXPECT_TRUE(item.html.contains(QStringLiteral("<a href=\"http://example.org/safe\"")));
    EXPECT_TRUE(item.html.contains(QStringLiteral("[a chart]")));
}

TEST(FeedParser, ErrorsAreOneClearLine)
{
    const struct {
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {fixture("broken.xml"), "not well-formed XML (line 3"},
        {QByteArray(), "empty"},
        {"<html><body>Not a feed</body></html>", "no RSS or Atom feed"},
        {"<rss><channel><item><title>x</item></channel></rss>", "not well-formed XML"},
        {"\xff\xfe<\x00r\x00", "not well-formed XML"},
        // Entities that expand without bound are refused.
        {"<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
         "<rss><channel><title>&c;&c;&c;&c;</title></channel></rss>",
         "not well-formed XML"},
    };
    for (const auto& c : cases) {
        const ParsedFeed parsed = ParseFeed(c.bytes, QUrl(QStringLiteral("http://x/f")));
        EXPECT_FALSE(parsed.ok) << c.says;
        EXPECT_TRUE(parsed.error.contains(QLatin1String(c.says))) << qPrintable(parsed.error);
        EXPECT_FALSE(parsed.error.contains(u'\n'));
    }
}

TEST(FeedParser, LimitsItemsAndArticleSize)
{
    QByteArray xml = "<rss version=\"2.0\"><channel><title>Many</title>";
    for (int i = 0; i < 30; ++i)
        xml += "<item><title>t" + QByteArray::number(i) + "</title><description>" + QByteArray(5000, 'w') +
               "</description></item>";
    xml += "</channel></rss>";
    FeedLimits limits;
    limits.maxItems = 10;
    limits.maxArticleChars = 1000;
    const ParsedFeed parsed = ParseFeed(xml, QUrl(QStringLiteral("http://x/f")), limits);
    ASSERT_TRUE(parsed.ok) << qPrintable(parsed.error);
    ASSERT_EQ(parsed.feed.items.size(), 10u);
    EXPECT_LE(parsed.feed.items[0].html.size(), 1010);
    EXPECT_TRUE(parsed.feed.items[0].html.endsWith(QStringLiteral("[...]")));
}

TEST(FeedList, FileWithCommentsRepeatsAndBadLines)
{
    const QStringList list = FeedList::Parse(QStringLiteral("# my feeds\n"
                                                            "https://a.example/rss  # the first\n"
                                                            "\n"
                                                            "http://b.example/feed.xml\n"
                                                            "https://a.example/rss\n"
                                                            "file:///etc/passwd\n"
                                                            "javascript:alert(1)\n"
                                                            "ftp://c.example/x\n"
                                                            "https://user:secret@d.example/\n"
                                                            "   https://e.example/atom#part   \n"));
    EXPECT_EQ(list, (QStringList{"https://a.example/rss", "http://b.example/feed.xml", "https://e.example/atom"}));
}

TEST(FeedList, DefaultsUntilSavedThenTheSavedList)
{
    QTemporaryDir dir;
    FeedList list(FeedList::PathIn(dir.path()));
    EXPECT_EQ(list.load(), FeedList::Defaults());
    for (const QString& f : FeedList::Defaults())
        EXPECT_FALSE(FeedList::CheckAddress(f).isEmpty()) << qPrintable(f);
    ASSERT_TRUE(list.save({QStringLiteral("http://x.example/1"), QStringLiteral("http://x.example/2")}));
    EXPECT_EQ(list.load(), (QStringList{"http://x.example/1", "http://x.example/2"}));
    ASSERT_TRUE(list.save({}));
    EXPECT_TRUE(list.load().isEmpty());  // an empty file is an empty list, not the defaults
}

TEST(NewsCache, KeepsWithinItsBoundDroppingTheOldest)
{
    QTemporaryDir dir;
    NewsCache cache(dir.path() + QStringLiteral("/news"), 2500);
    const QByteArray kilobyte(1000, 'k');
    for (const char* feed : {"http://a/", "http://b/", "http://c/"}) {
        ASSERT_TRUE(cache.store(QString::fromLatin1(feed), kilobyte));
        QThread::msleep(20);  // distinct modification times
    }
    EXPECT_FALSE(cache.load(QStringLiteral("http://a/")).has_value());
    EXPECT_EQ(cache.load(QStringLiteral("http://b/")), kilobyte);
    EXPECT_EQ(cache.load(QStringLiteral("http://c/")), kilobyte);
    // The file just written stays even when it alone is beyond the bound.
    ASSERT_TRUE(cache.store(QStringLiteral("http://d/"), QByteArray(3000, 'd')));
    EXPECT_TRUE(cache.load(QStringLiteral("http://d/")).has_value());
    EXPECT_FALSE(cache.load(QStringLiteral("http://c/")).has_value());
    // Written atomically: no temporary file is left beside the copies.
    EXPECT_EQ(QDir(cache.folder()).entryList(QDir::Files).size(), 1);
}

TEST(NewsCache, CopiesAreSanitisedAgainWhenRead)
{
    Feed feed;
    feed.title = QStringLiteral("T");
    FeedItem item;
    item.id = QStringLiteral("1");
    item.html = QStringLiteral("<p onclick=x()>a<script>b</script></p>");
    item.enclosures.push_back(Enclosure{QStringLiteral("javascript:alert(1)"), QStringLiteral("audio/mpeg")});
    feed.items.push_back(item);
    const auto back = NewsService::FeedFromJson(NewsService::FeedToJson(feed, QDateTime::currentDateTimeUtc()));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->first.items.size(), 1u);
    EXPECT_EQ(back->first.items[0].html, QStringLiteral("<p>a</p>"));
    EXPECT_TRUE(back->first.items[0].enclosures.empty());
    EXPECT_FALSE(NewsService::FeedFromJson("not json").has_value());
}
