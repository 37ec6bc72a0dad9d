#include "site/news/NewsPages.h"

#include "site/learn/MyWords.h"
#include "site/news/FeedList.h"
#include "site/news/NewsService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace wm::site {

namespace {

constexpr int kMaxWordLength = 60;

const char kNewsStyle[] = R"(
#news{display:flex;gap:14px;align-items:flex-start}
#listside{flex:0 0 34%;max-width:420px}
#articleside{flex:1;min-width:0}
#tools{margin:0 0 6px}
#feedstatus p{margin:2px 0}
#feedstatus .failed{color:#a00}
#articles{list-style:none;margin:6px 0;padding:0;border-top:1px solid #bde}
#articles li{margin:0;padding:5px 4px;border-bottom:1px solid #bde;cursor:pointer}
#articles li:hover,#articles li.on{background:#f4fbfb}
#articles .t{display:block;color:#0645ad}
#articles .s{color:#666;font-size:12px}
#article h1{font-size:20px}
#articletext{line-height:1.5;max-width:46em}
#articletext table{margin:6px 0}
#media audio,#media video{display:block;margin:6px 0;max-width:100%}
#feededitor{margin:8px 0}
#feededitor li{font-size:12px;margin:3px 0;word-break:break-all}
#feededitor input[type=url]{width:70%}
#meaning{position:absolute;display:none;box-sizing:border-box;width:360px;max-height:320px;overflow:auto;background:#fff;
  border:2px solid #008080;border-radius:6px;box-shadow:0 2px 8px rgba(0,0,0,.25);padding:6px 10px;z-index:5}
#meaning h2{margin:2px 0 4px}
#meaning .entry h1{font-size:15px}
#meaningclose{float:right;margin:0}
@media (prefers-color-scheme: dark){
#feedstatus .failed{color:#ff8a80}
#articles{border-top-color:#2f5a66}
#articles li{border-bottom-color:#2f5a66}
#articles li:hover,#articles li.on{background:#1a2a2e}
#articles .t{color:#8ab4f8}
#articles .s{color:#b0b0b0}
#meaning{background:#1e2326;border-color:#66c2c2;box-shadow:0 2px 8px rgba(0,0,0,.6)}
}
)";

const char kNewsScript[] = R"(
var feeds = [], current = null, polling = null;
function $(id) { return document.getElementById(id); }
function request(address, onJson, onFail) {
  var xhr = new XMLHttpRequest();
  xhr.open("GET", address);
  xhr.onload = function () {
    var json = null;
    try { json = JSON.parse(xhr.responseText); } catch (e) {}
    if (json) onJson(json); else if (onFail) onFail();
  };
  xhr.onerror = function () { if (onFail) onFail(); };
  xhr.send();
}
function when(iso) {
  if (!iso) return "";
  var d = new Date(iso);
  return isNaN(d.getTime()) ? "" : d.toLocaleString(undefined, {dateStyle: "medium", timeStyle: "short"});
}
function line(text, cls) {
  var p = document.createElement("p");
  p.textContent = text;
  if (cls) p.className = cls;
  return p;
}
function showStatus(data) {
  var box = $("feedstatus");
  box.textContent = "";
  if (!data.feeds.length) box.appendChild(line("No feeds are in the list. Add one under \"Feeds\".", "muted"));
  data.feeds.forEach(function (f) {
    var name = f.title || f.address;
    if (f.error) {
      box.appendChild(line(name + ": " + f.error + (f.fetched ? " Showing the copy fetched " + when(f.fetched) + "." : ""),
                           "failed muted"));
    } else if (f.fetching && !f.fetched) {
      box.appendChild(line(name + ": fetching...", "muted"));
    } else if (f.fetched) {
      box.appendChild(line(name + ": fetched " + when(f.fetched) + ".", "muted"));
    }
  });
  $("busy").textContent = data.busy ? "Fetching the feeds..." : "";
}
function showArticles(data) {
  var list = $("articles");
  list.textContent = "";
  data.articles.forEach(function (a) {
    var li = document.createElement("li");
    li.dataset.id = a.id;
    if (current === a.id) li.className = "on";
    var t = document.createElement("span");
    t.className = "t";
    t.textContent = a.title;
    var s = document.createElement("span");
    s.className = "s";
    s.textContent = a.source + (a.date ? " · " + when(a.date) : "") + (a.media ? " · audio/video" : "");
    li.appendChild(t);
    li.appendChild(s);
    li.onclick = function () { openArticle(a.id); };
    list.appendChild(li);
  });
  if (!data.articles.length)
    list.appendChild(line(data.busy ? "" : "No articles yet. Press \"Refresh\" when the computer is online.", "muted"));
}
function showFeeds(list) {
  feeds = list;
  var box = $("feedlist");
  box.textContent = "";
  list.forEach(function (address, i) {
    var li = document.createElement("li");
    li.appendChild(document.createTextNode(address + " "));
    [["up", "↑", "Move up"], ["down", "↓", "Move down"], ["remove", "Remove", "Remove this feed"]].forEach(function (b) {
      var button = document.createElement("button");
      button.type = "button";
      button.textContent = b[1];
      button.title = b[2];
      button.setAttribute("aria-label", b[2] + ": " + address);
      button.onclick = function () { changeFeeds(b[0], address); };
      li.appendChild(button);
    });
    box.appendChild(li);
  });
}
function load() {
  request("list.aspx", function (data) {
    showStatus(data);
    showArticles(data);
    if (data.busy && !polling) polling = setTimeout(function () { polling = null; load(); }, 700);
  }, function () { $("busy").textContent = "The news list could not be read."; });
}
function refresh() {
  request("list.aspx?refresh=1&key=" + encodeURIComponent(KEY), function (data) {
    showStatus(data);
    showArticles(data);
    if (!polling) polling = setTimeout(function () { polling = null; load(); }, 500);
  });
}
function changeFeeds(action, address) {
  request("feeds.aspx?key=" + encodeURIComponent(KEY) + "&" + action + "=" + encodeURIComponent(address), function (r) {
    $("feedmessage").textContent = r.message || "";
    showFeeds(r.feeds || []);
    if (r.ok) { if (action === "add") { $("feedaddress").value = ""; refresh(); } else load(); }
  });
}
function addFeed() {
  var address = $("feedaddress").value.trim();
  if (address) changeFeeds("add", address);
  return false;
}
function openArticle(id) {
  current = id;
  hideMeaning();
  Array.prototype.forEach.call($("articles").children, function (li) {
    li.className = li.dataset && li.dataset.id === id ? "on" : "";
  });
  request("article.aspx?id=" + encodeURIComponent(id), function (a) {
    if (!a.id) { $("articletitle").textContent = a.message || ""; $("article").hidden = false; return; }
    $("articletitle").textContent = a.title;
    $("articlesource").textContent = a.source + (a.date ? " · " + when(a.date) : "") +
        (a.fetched ? " · fetched " + when(a.fetched) : "");
    $("articlelink").textContent = "";
    if (a.link) {
      var link = document.createElement("a");
      link.href = a.link;
      link.textContent = "Read it on the web";
      $("articlelink").appendChild(link);
    }
    // Sanitised by the program: no script, frame, picture or handler is left.
    $("articletext").innerHTML = a.html;
    $("articletext").lang = a.language || "en";
    var media = $("media");
    media.textContent = "";
    a.enclosures.forEach(function (e) {
      var player = document.createElement(e.type.indexOf("video/") === 0 ? "video" : "audio");
      player.controls = true;
      player.preload = "none";
      player.src = e.url;
      media.appendChild(player);
    });
    $("hint").style.display = "";
    $("article").hidden = false;
  });
}
function dictionaryFor(lang) { return (lang || "en").toLowerCase().indexOf("tr") === 0 ? "tr-en" : "en-tr"; }
var panelWord = "";
function hideMeaning() { $("meaning").style.display = "none"; }
function lookUp(word) {
  panelWord = word;
  $("meaningword").textContent = word;
  $("meaningtext").textContent = "Looking up...";
  $("meaningnote").textContent = "";
  request("meaning.aspx?dic=" + encodeURIComponent($("meaningdic").value) + "&word=" + encodeURIComponent(word),
    function (r) {
      if (r.word !== panelWord) return;
      // The dictionary's own article HTML, made by the program from its dictionaries.
      $("meaningtext").innerHTML = r.html;
      Array.prototype.forEach.call($("meaningtext").querySelectorAll("a[href]"), function (a) {
        var href = a.getAttribute("href");
        a.removeAttribute("href");
        a.onclick = function () {
          var m = /[?&]word=([^&]*)/.exec(href);
          if (m) lookUp(decodeURIComponent(m[1].replace(/\+/g, " ")));
        };
        a.tabIndex = 0;
        a.setAttribute("role", "link");
      });
      $("btnAddWord").disabled = !r.found;
    }, function () { $("meaningtext").textContent = "The meaning could not be looked up."; });
}
function showMeaning(word, x, y) {
  var panel = $("meaning");
  $("meaningdic").value = dictionaryFor($("articletext").lang);
  panel.style.display = "block";
  var left = Math.max(4, Math.min(x - 40, document.documentElement.clientWidth - panel.offsetWidth - 8)) + window.scrollX;
  panel.style.left = left + "px";
  panel.style.top = (y + window.scrollY + 14) + "px";
  lookUp(word);
}
var saying = 0;  // the latest request to speak; only it may change the note
function speak() {
  if (!panelWord) return;
  var lang = $("meaningdic").value.substr(0, 2);
  var word = panelWord, mine = ++saying, line = "Speaking: " + word;
  var failed = function () { if (mine === saying) $("meaningnote").textContent = "Speech is not available."; };
  var xhr = new XMLHttpRequest();
  xhr.open("GET", "../games/flashcards/say.aspx?lang=" + lang + "&text=" + encodeURIComponent(word));
  xhr.responseType = "blob";
  xhr.onload = function () {
    var b = xhr.response;
    if (xhr.status !== 200 || !b || b.type.indexOf("audio/") !== 0) { failed(); return; }
    if (mine === saying) $("meaningnote").textContent = line;
    var address = URL.createObjectURL(b);
    var audio = new Audio(address);
    // The note tells what is heard now: it goes when the word has been said,
    // unless something else has been noted meanwhile.
    audio.onended = function () {
      if (mine === saying && $("meaningnote").textContent === line) $("meaningnote").textContent = "";
      URL.revokeObjectURL(address);
    };
    audio.onerror = failed;
    var played = audio.play();
    if (played && played.catch) played.catch(failed);
  };
  xhr.onerror = failed;
  xhr.send();
}
function addWord() {
  if (!panelWord) return;
  request("addword.aspx?key=" + encodeURIComponent(KEY) + "&dic=" + encodeURIComponent($("meaningdic").value) +
          "&word=" + encodeURIComponent(panelWord), function (r) { $("meaningnote").textContent = r.message; });
}
document.addEventListener("DOMContentLoaded", function () {
  $("btnRefresh").addEventListener("click", refresh);
  $("feedform").addEventListener("submit", function (e) { e.preventDefault(); addFeed(); });
  $("meaningclose").addEventListener("click", hideMeaning);
  $("btnSpeak").addEventListener("click", speak);
  $("btnAddWord").addEventListener("click", addWord);
  showFeeds(FEEDS);
  $("articletext").addEventListener("dblclick", function (ev) {
    var text = String(window.getSelection ? window.getSelection() : "");
    var m = /[\p{L}\p{M}]+(?:['’-][\p{L}\p{M}]+)*/u.exec(text);
    if (m) showMeaning(m[0], ev.clientX, ev.clientY);
  });
  // Links leave the page for the desktop's browser (the program opens web
  // addresses there); in a browser they open beside this page.
  document.addEventListener("click", function (ev) {
    var a = ev.target.closest ? ev.target.closest("a[href]") : null;
    if (!a || !/^(https?|mailto):/i.test(a.href)) return;
    ev.preventDefault();
    if (location.protocol === "wordmere:") location.href = a.href;
    else window.open(a.href, "_blank", "noopener");
  });
  document.addEventListener("keydown", function (ev) { if (ev.key === "Escape") hideMeaning(); });
  $("meaningdic").onchange = function () { if (panelWord) lookUp(panelWord); };
  load();
  if (AUTOREFRESH) refresh();
});
)";

QString dictionaryOf(const Query& query)
{
    const QString dic = query.text(QStringLiteral("dic")).trimmed().toLower();
    static const QStringList kinds{"en-en", "en-tr", "tr-en"};
    return kinds.contains(dic) ? dic : QStringLiteral("en-tr");
}

QJsonArray feedsJson(const QStringList& feeds)
{
    QJsonArray list;
    for (const QString& f : feeds)
        list.append(f);
    return list;
}

PageReply readerPage(const NewsContext& context)
{
    if (!context.news)
        return MessagePage(QStringLiteral("News Reader"),
                           QStringLiteral("This copy of the site keeps no list of feeds (start wordmere-site with "
                                          "--data FOLDER to read news)."),
                           200);
    const QString body = QStringLiteral(
            "<div id=\"news\"><section id=\"listside\" aria-label=\"Articles\">"
            "<p id=\"tools\"><button type=\"button\" id=\"btnRefresh\">Refresh</button> "
            "<span id=\"busy\" class=\"muted\" role=\"status\"></span></p>"
            "<div id=\"feedstatus\"></div>"
            "<ul id=\"articles\"></ul>"
            "<details id=\"feededitor\"><summary>Feeds</summary><ul id=\"feedlist\"></ul>"
            "<form id=\"feedform\"><input type=\"url\" id=\"feedaddress\" placeholder=\"https://...\" "
            "aria-label=\"Address of an RSS or Atom feed\"> <button type=\"submit\" id=\"btnAddFeed\">Add</button></form>"
            "<p id=\"feedmessage\" class=\"muted\" role=\"status\"></p></details></section>"
            "<section id=\"articleside\" aria-label=\"Article\">"
            "<p id=\"hint\" class=\"muted\">Double-click any word of an article to see its meaning.</p>"
            "<article id=\"article\" hidden><h1 id=\"articletitle\"></h1>"
            "<p id=\"articlesource\" class=\"muted\"></p><div id=\"media\"></div><div id=\"articletext\"></div>"
            "<p id=\"articlelink\"></p></article></section></div>"
            "<div id=\"meaning\" role=\"dialog\" aria-labelledby=\"meaningword\">"
            "<button type=\"button\" id=\"meaningclose\" aria-label=\"Close\">×</button>"
            "<h2 id=\"meaningword\"></h2><select id=\"meaningdic\" aria-label=\"Dictionary\">"
            "<option value=\"en-tr\">English–Turkish</option><option value=\"en-en\">English–English</option>"
            "<option value=\"tr-en\">Turkish–English</option></select>"
            "<div id=\"meaningtext\"></div>"
            "<p><button type=\"button\" id=\"btnSpeak\">Speak</button>"
            "<button type=\"button\" id=\"btnAddWord\">Add to my words</button></p>"
            "<p id=\"meaningnote\" class=\"muted\" role=\"status\"></p></div>");
    const QString script = QStringLiteral("var KEY = ") + ScriptString(context.actionKey) +
                           QStringLiteral(";\nvar FEEDS = ") +
                           QString::fromUtf8(QJsonDocument(feedsJson(context.news->feeds())).toJson(QJsonDocument::Compact))
                               .replace(u'<', QStringLiteral("\\u003c")) +
                           QStringLiteral(";\nvar AUTOREFRESH = true;\n") + QString::fromUtf8(kNewsScript);
    // The policy every page has asks nothing of other sites but media files:
    // no remote script, picture, frame or style, whatever slips into an article.
    return HtmlPage(QStringLiteral("News Reader"), body, script, 200, {}, QString::fromLatin1(kNewsStyle));
}

PageReply changeFeeds(const NewsContext& context, const Query& query)
{
    QStringList feeds = context.news->feeds();
    const auto answer = [&](bool ok, const QString& message) {
        return JsonReply(QJsonObject{{"ok", ok}, {"message", message}, {"feeds", feedsJson(context.news->feeds())}},
                         ok ? 200 : 400);
    };
    if (query.text(QStringLiteral("key")) != context.actionKey)
        return answer(false, QStringLiteral("The list was not changed: the request did not come from this page."));
    if (const auto added = query.value(QStringLiteral("add"))) {
        const QString address = FeedList::CheckAddress(*added);
        if (address.isEmpty())
            return answer(false, QStringLiteral("Give the http or https address of an RSS or Atom feed."));
        if (feeds.contains(address))
            return answer(false, QStringLiteral("That feed is in the list already."));
        if (feeds.size() >= FeedList::kMaxFeeds)
            return answer(false, QStringLiteral("The list is full; remove a feed first."));
        feeds << address;
    } else {
        QString action;
        QString address;
        for (const char* a : {"remove", "up", "down"})
            if (const auto v = query.value(QString::fromLatin1(a)))
                action = QString::fromLatin1(a), address = *v;
        const qsizetype at = feeds.indexOf(address);
        if (action.isEmpty() || at < 0)
            return answer(false, QStringLiteral("That feed is not in the list."));
        if (action == QLatin1String("remove"))
            feeds.removeAt(at);
        else if (action == QLatin1String("up") && at > 0)
            feeds.move(at, at - 1);
        else if (action == QLatin1String("down") && at + 1 < feeds.size())
            feeds.move(at, at + 1);
    }
    QString why;
    if (!context.news->setFeeds(feeds, &why))
        return answer(false, QStringLiteral("The list of feeds was not saved: %1.").arg(why));
    return answer(true, QStringLiteral("The list is saved."));
}

PageReply meaningReply(const NewsContext& context, const Query& query)
{
    const QString word = query.text(QStringLiteral("word")).simplified();
    if (word.isEmpty() || word.size() > kMaxWordLength)
        return JsonReply(QJsonObject{{"word", word}, {"found", false}, {"html", QStringLiteral("<p>Choose one word.</p>")}},
                         400);
    const PairLookup found = LookUpPair(context.library, word, dictionaryOf(query), context.tools);
    return JsonReply(QJsonObject{
        {"word", word}, {"found", found.found}, {"base", found.base}, {"meaning", found.meaning}, {"html", found.html}});
}

PageReply addWordReply(const NewsContext& context, const Query& query)
{
    const auto answer = [](bool ok, const QString& message) {
        return JsonReply(QJsonObject{{"ok", ok}, {"message", message}}, ok ? 200 : 400);
    };
    if (query.text(QStringLiteral("key")) != context.actionKey)
        return answer(false, QStringLiteral("The word was not added: the request did not come from this page."));
    if (!context.tools.myWords)
        return answer(false, QStringLiteral("No list of words is kept here."));
    const QString word = query.text(QStringLiteral("word")).simplified();
    if (word.isEmpty() || word.size() > kMaxWordLength)
        return answer(false, QStringLiteral("Choose one word."));
    const QString dic = dictionaryOf(query);
    const PairLookup found = LookUpPair(context.library, word, dic, context.tools);
    if (!found.found)
        return answer(false, QStringLiteral("No meaning was found, so the word was not added."));
    switch (context.tools.myWords->record(word, dic, found.base, found.meaning)) {
    case MyWords::Recorded::Yes:
        return answer(true, QStringLiteral("Added to My words: ") + word);
    case MyWords::Recorded::Paused:
        return answer(false, QStringLiteral("My words is paused, so the word was not added."));
    case MyWords::Recorded::Failed:
        break;
    }
    return answer(false, QStringLiteral("My words is not available just now."));
}

}  // namespace

PageReply NewsReply(const NewsContext& context, const QString& page, const Query& query)
{
    if (page == QLatin1String("news.aspx"))
        return readerPage(context);
    if (page == QLatin1String("meaning.aspx"))
        return meaningReply(context, query);
    if (page == QLatin1String("addword.aspx"))
        return addWordReply(context, query);
    if (!context.news)
        return JsonReply(QJsonObject{{"message", QStringLiteral("No list of feeds is kept here.")}}, 404);
    if (page == QLatin1String("list.aspx")) {
        if (query.text(QStringLiteral("refresh")) == QLatin1String("1") &&
            query.text(QStringLiteral("key")) == context.actionKey)
            context.news->refresh();
        return JsonReply(context.news->overview());
    }
    if (page == QLatin1String("article.aspx")) {
        if (const auto article = context.news->article(query.text(QStringLiteral("id"))))
            return JsonReply(*article);
        return JsonReply(QJsonObject{{"message", QStringLiteral("That article is no longer in the feeds.")}}, 404);
    }
    if (page == QLatin1String("feeds.aspx"))
        return changeFeeds(context, query);
    return MessagePage(QStringLiteral("News Reader"), QStringLiteral("There is no such page."), 404);
}

}  // namespace wm::site
