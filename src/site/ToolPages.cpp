#include "site/ToolPages.h"

#include "site/Languages.h"
#include "lexicon/WordFrequency.h"
#include "site/WordPool.h"
#include "site/gloss/Gloss.h"
#include "site/learn/LearnPages.h"
#include "lexicon/morph/Morphology.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <map>

namespace wm::site {

namespace {

constexpr int kMaxGlossText = 4000;
constexpr int kMaxGlossWords = 300;

QString LanguageOptions(const QString& selected)
{
    QString html;
    for (const Language& l : SiteLanguages()) {
        html += QStringLiteral("<option value=\"") + l.code + u'"' +
                (l.code == selected ? QStringLiteral(" selected") : QString()) + u'>' + Escape(l.name) +
                QStringLiteral("</option>");
    }
    return html;
}

// The translator window shows this page without scrolling in a frame whose
// visible part is 578 x 439 pixels (the rest lies under the window's edge),
// so the page keeps within 576 x 437: a fixed width, and text boxes of a
// fixed height that the user cannot drag larger.
const char kTranslatorStyle[] = R"(
body{width:576px;overflow:hidden}
main{padding:6px 12px}
#translator p{margin:4px 0}
#translator p.muted{margin:6px 0}
#txtsource{height:120px;resize:none}
#txtresult{height:160px;resize:none}
)";

const char kTranslatorScript[] = R"(
function translateText() {
  var source = document.getElementById("txtsource").value;
  var from = document.getElementById("lngsource").value;
  var to = document.getElementById("lngtarget").value;
  var result = document.getElementById("txtresult");
  result.value = "...";
  var xhr = new XMLHttpRequest();
  xhr.open("GET", "gloss.aspx?from=" + encodeURIComponent(from) + "&to=" + encodeURIComponent(to) +
                  "&text=" + encodeURIComponent(source));
  xhr.onload = function () {
    try { result.value = JSON.parse(xhr.responseText).gloss; }
    catch (e) { result.value = "The gloss could not be made."; }
  };
  xhr.onerror = function () { result.value = "The gloss could not be made."; };
  xhr.send();
  return false;
}
function swapLanguages() {
  var a = document.getElementById("lngsource"), b = document.getElementById("lngtarget");
  var t = a.value; a.value = b.value; b.value = t;
}
document.addEventListener("DOMContentLoaded", function () {
  document.getElementById("translator").addEventListener("submit", function (e) { e.preventDefault(); translateText(); });
  document.getElementById("btnSwap").addEventListener("click", swapLanguages);
});
)";

QString WordsArray(const std::vector<PoolWord>& words)
{
    QStringList items;
    for (const PoolWord& w : words)
        items << u'[' + ScriptString(w.word) + u',' + ScriptString(w.meanings.join(QStringLiteral(", "))) + u',' +
                     ScriptString(w.definition) + u']';
    return u'[' + items.join(u',') + u']';
}

const char kGameScript[] = R"(
var round = 0, score = 0, ROUNDS = 10, answer = -1;
function scores() {
  try { return JSON.parse(localStorage.getItem("wordmere.highscores") || "[]"); } catch (e) { return []; }
}
function saveScore(s) {
  var list = scores();
  list.push({score: s, date: new Date().toISOString().substr(0, 10)});
  list.sort(function (a, b) { return b.score - a.score; });
  list = list.slice(0, 10);
  try { localStorage.setItem("wordmere.highscores", JSON.stringify(list)); } catch (e) {}
  return list;
}
function showScores(list) {
  var body = document.getElementById("highscores");
  body.textContent = "";
  list.forEach(function (s, i) {
    var row = document.createElement("tr");
    [String(i + 1), String(s.score), s.date].forEach(function (t) {
      var td = document.createElement("td"); td.textContent = t; row.appendChild(td);
    });
    body.appendChild(row);
  });
}
function ask() {
  if (WORDS.length < 4) { document.getElementById("question").textContent = "No dictionary is installed."; return; }
  if (round >= ROUNDS) {
    document.getElementById("question").textContent = "Game over: " + score + " of " + ROUNDS + ".";
    document.getElementById("choices").textContent = "";
    showScores(saveScore(score));
    return;
  }
  var pick = [], i;
  while (pick.length < 4) { i = Math.floor(Math.random() * WORDS.length); if (pick.indexOf(i) < 0) pick.push(i); }
  answer = Math.floor(Math.random() * 4);
  document.getElementById("question").textContent = (round + 1) + ". " + WORDS[pick[answer]][0];
  var box = document.getElementById("choices");
  box.textContent = "";
  pick.forEach(function (w, k) {
    var b = document.createElement("button");
    b.textContent = WORDS[w][1];
    b.id = "choice" + k;
    b.onclick = function () { choose(k); };
    box.appendChild(b);
  });
}
function choose(k) {
  var right = k === answer;
  if (right) score++;
  document.getElementById("feedback").textContent = right ? "Right!" : "Wrong - it was: " +
      document.getElementById("choice" + answer).textContent;
  document.getElementById("score").textContent = "Score: " + score;
  round++;
  ask();
}
function restart() { round = 0; score = 0; document.getElementById("score").textContent = "Score: 0"; ask(); }
document.addEventListener("DOMContentLoaded", function () {
  document.getElementById("btnRestart").addEventListener("click", restart);
  showScores(scores());
  ask();
});
)";

}  // namespace

PageReply TranslatorPage()
{
    const QString body =
        QStringLiteral("<form id=\"translator\">"
                       "<p><label>From <select id=\"lngsource\">") +
        LanguageOptions(QStringLiteral("en")) +
        QStringLiteral("</select></label> <button type=\"button\" id=\"btnSwap\" "
                       "aria-label=\"Swap languages\">⇄</button> "
                       "<label>To <select id=\"lngtarget\">") +
        LanguageOptions(QStringLiteral("tr")) +
        QStringLiteral("</select></label></p>"
                       "<textarea id=\"txtsource\" rows=\"8\" placeholder=\"Text to translate\" "
                       "aria-label=\"Text to translate\"></textarea>"
                       "<p><button type=\"submit\" id=\"btnTranslate\">Translate</button></p>"
                       "<p class=\"muted\" id=\"glossnote\">Word-by-word gloss from the installed dictionaries, "
                       "not a full translation: each word or phrase gets its likeliest meaning, endings show "
                       "as (-in), unknown words stay in [brackets].</p>"
                       "<textarea id=\"txtresult\" rows=\"10\" readonly aria-label=\"Translation\"></textarea></form>");
    return HtmlPage(QStringLiteral("Multilingual Translator"), body, QString::fromLatin1(kTranslatorScript), 200, {},
                    QString::fromLatin1(kTranslatorStyle));
}

QString WordByWordGloss(DictionaryLibrary& library, const QString& text, const QString& from, const QString& to,
                        Morphology* morphology)
{
    const Language* a = FindLanguage(from);
    const Language* b = FindLanguage(to);
    if (!a || !b)
        return QStringLiteral("Choose two languages.");
    if (a->iso3 == b->iso3)
        return text;
    if (!library.canTranslate(a->iso3, b->iso3))
        return QStringLiteral("No dictionary for ") + a->name + QStringLiteral(" → ") + b->name +
               QStringLiteral(" is installed.");
    // At most kMaxGlossWords words are glossed.
    QString cut = text.left(kMaxGlossText);
    static const QRegularExpression word(QStringLiteral("[\\w'’-]+"), QRegularExpression::UseUnicodePropertiesOption);
    int count = 0;
    for (auto it = word.globalMatch(cut); it.hasNext();) {
        const auto m = it.next();
        if (++count == kMaxGlossWords) {
            cut.truncate(m.capturedEnd());
            break;
        }
    }
    const std::vector<GlossPiece> pieces =
        GlossPieces(library, cut, a->iso3, b->iso3, morphology, WordFrequency::English());
    // The meanings considered for each word, once, below the gloss.
    QStringList details;
    QStringList listed;
    for (const GlossPiece& p : pieces) {
        if (p.kind == GlossPiece::Kind::Text || p.kind == GlossPiece::Kind::Function)
            continue;
        if (listed.contains(p.source.toLower()))
            continue;
        listed << p.source.toLower();
        QString line = p.source + QStringLiteral(": ");
        if (p.kind == GlossPiece::Kind::Unknown) {
            line += QStringLiteral("(no entry)");
        } else {
            if (!p.base.isEmpty())
                line += u'(' + p.base + QStringLiteral(") ");
            line += (QStringList{p.gloss} + p.others.mid(0, 3)).join(QStringLiteral(", "));
        }
        details << line;
    }
    return GlossLine(pieces) + QStringLiteral("\n\n") + details.join(u'\n');
}

PageReply GlossReply(DictionaryLibrary& library, const Query& query, Morphology* morphology)
{
    return GlossReplyText(WordByWordGloss(library, query.text(QStringLiteral("text")), query.text(QStringLiteral("from")),
                                          query.text(QStringLiteral("to")), morphology));
}

PageReply GlossReplyText(const QString& text)
{
    QJsonObject json;
    json[QStringLiteral("gloss")] = text;
    PageReply reply;
    reply.mimeType = "application/json; charset=utf-8";
    reply.body = QJsonDocument(json).toJson(QJsonDocument::Compact);
    return reply;
}

PageReply WordsOfTheDayPage(DictionaryLibrary& library, const Query& query, const QDate& day, MyWords* myWords)
{
    bool ok = false;
    int width = query.text(QStringLiteral("size")).toInt(&ok);
    if (!ok)
        width = 500;
    width = std::clamp(width, 200, 1200);
    const auto seed = static_cast<std::uint64_t>(day.toJulianDay());
    auto words = DrawMyWords(myWords, 5, seed);
    const bool mine = !words.empty();
    if (!mine)
        words = DrawWords(library, 5, seed, true);
    QString body = QStringLiteral("<div id=\"wordsoftheday\"><p class=\"muted\" id=\"day\">") + Escape(day.toString(Qt::ISODate)) +
                   QStringLiteral("</p>");
    if (words.empty())
        body += QStringLiteral("<p id=\"missing\">The English–Turkish dictionary is not installed, so there are no "
                               "words of the day.</p>");
    for (const PoolWord& w : words) {
        body += QStringLiteral("<div class=\"word tip\"><h2><a href=\"popupdic.aspx?dic=en-en&amp;lng=1&amp;word=") +
                Escape(QueryValue(w.word)) + QStringLiteral("\">") + Escape(w.word) + QStringLiteral("</a>");
        if (!w.pronunciation.isEmpty())
            body += QStringLiteral("<span class=\"pron\">/") + Escape(w.pronunciation) + QStringLiteral("/</span>");
        body += (mine ? QStringLiteral("</h2><p>Meaning: <b>") : QStringLiteral("</h2><p>Turkish: <b lang=\"tr\">")) +
                Escape(w.meanings.join(QStringLiteral(", "))) + QStringLiteral("</b></p>");
        if (!w.definition.isEmpty())
            body += QStringLiteral("<p>") + Escape(w.definition) + QStringLiteral("</p>");
        body += QStringLiteral("</div>");
    }
    return HtmlPage(QStringLiteral("Words of the Day"), body + QStringLiteral("</div>"), {}, 200, {},
                    QStringLiteral("#wordsoftheday{max-width:") + QString::number(width) + QStringLiteral("px}"));
}

PageReply WordGamePage(DictionaryLibrary& library, MyWords* myWords)
{
    const std::uint64_t seed = QRandomGenerator::global()->generate64();
    auto words = DrawMyWords(myWords, 12, seed);
    if (words.empty())
        words = DrawWords(library, 40, seed, false);
    const QString body = QStringLiteral(
        "<p class=\"muted\">Pick the Turkish meaning of each English word. Ten rounds; your best scores are kept "
        "on this computer.</p><p id=\"question\"></p><div id=\"choices\"></div>"
        "<p id=\"feedback\"></p><p id=\"score\">Score: 0</p><button id=\"btnRestart\">New "
        "game</button>"
        "<h2>High scores</h2><table><thead><tr><th>#</th><th>Score</th><th>Date</th></tr></thead>"
        "<tbody id=\"highscores\"></tbody></table>");
    return HtmlPage(QStringLiteral("Word Game"), body,
                    QStringLiteral("var WORDS = ") + WordsArray(words) + QStringLiteral(";\n") +
                        QString::fromLatin1(kGameScript),
                    200, {}, QStringLiteral("#question{font-size:20px}"));
}

}  // namespace wm::site
