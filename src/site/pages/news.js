// The news reader. PAGE.key: the key that lets the page change the feeds
// and add words; PAGE.feeds: the list of feeds; PAGE.autorefresh: whether
// the feeds are fetched when the page opens.
var PAGE = JSON.parse(document.getElementById("pagedata").content);
var KEY = PAGE.key, FEEDS = PAGE.feeds, AUTOREFRESH = PAGE.autorefresh;
var feeds = [], current = null, polling = null;
function $(id) {
  return document.getElementById(id);
}
function request(address, onJson, onFail) {
  var xhr = new XMLHttpRequest();
  xhr.open("GET", address);
  xhr.onload = function() {
    var json = null;
    try {
      json = JSON.parse(xhr.responseText);
    } catch (e) {}
    if (json)
      onJson(json);
    else if (onFail)
      onFail();
  };
  xhr.onerror = function() {
    if (onFail) onFail();
  };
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
  data.feeds.forEach(function(f) {
    var name = f.title || f.address;
    if (f.error) {
      box.appendChild(line(
          name + ": " + f.error + (f.fetched ? " Showing the copy fetched " + when(f.fetched) + "." : ""),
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
  data.articles.forEach(function(a) {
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
    li.addEventListener("click", function() {
      openArticle(a.id);
    });
    list.appendChild(li);
  });
  if (!data.articles.length)
    list.appendChild(line(data.busy ? "" : "No articles yet. Press \"Refresh\" when the computer is online.", "muted"));
}
function showFeeds(list) {
  feeds = list;
  var box = $("feedlist");
  box.textContent = "";
  list.forEach(function(address, i) {
    var li = document.createElement("li");
    li.appendChild(document.createTextNode(address + " "));
    [["up", "↑", "Move up"], ["down", "↓", "Move down"], ["remove", "Remove", "Remove this feed"]].forEach(function(b) {
      var button = document.createElement("button");
      button.type = "button";
      button.textContent = b[1];
      button.title = b[2];
      button.setAttribute("aria-label", b[2] + ": " + address);
      button.addEventListener("click", function() {
        changeFeeds(b[0], address);
      });
      li.appendChild(button);
    });
    box.appendChild(li);
  });
}
function load() {
  request(
      "list.aspx",
      function(data) {
        showStatus(data);
        showArticles(data);
        if (data.busy && !polling)
          polling = setTimeout(function() {
            polling = null;
            load();
          }, 700);
      },
      function() {
        $("busy").textContent = "The news list could not be read.";
      });
}
function refresh() {
  request("list.aspx?refresh=1&key=" + encodeURIComponent(KEY), function(data) {
    showStatus(data);
    showArticles(data);
    if (!polling)
      polling = setTimeout(function() {
        polling = null;
        load();
      }, 500);
  });
}
function changeFeeds(action, address) {
  request("feeds.aspx?key=" + encodeURIComponent(KEY) + "&" + action + "=" + encodeURIComponent(address), function(r) {
    $("feedmessage").textContent = r.message || "";
    showFeeds(r.feeds || []);
    if (r.ok) {
      if (action === "add") {
        $("feedaddress").value = "";
        refresh();
      } else
        load();
    }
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
  Array.prototype.forEach.call($("articles").children, function(li) {
    li.className = li.dataset && li.dataset.id === id ? "on" : "";
  });
  request("article.aspx?id=" + encodeURIComponent(id), function(a) {
    if (!a.id) {
      $("articletitle").textContent = a.message || "";
      $("article").hidden = false;
      return;
    }
    $("articletitle").textContent = a.title;
    $("articlesource").textContent =
        a.source + (a.date ? " · " + when(a.date) : "") + (a.fetched ? " · fetched " + when(a.fetched) : "");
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
    a.enclosures.forEach(function(e) {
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
function dictionaryFor(lang) {
  return (lang || "en").toLowerCase().indexOf("tr") === 0 ? "tr-en" : "en-tr";
}
var panelWord = "";
function hideMeaning() {
  $("meaning").style.display = "none";
}
function lookUp(word) {
  panelWord = word;
  $("meaningword").textContent = word;
  $("meaningtext").textContent = "Looking up...";
  $("meaningnote").textContent = "";
  request(
      "meaning.aspx?dic=" + encodeURIComponent($("meaningdic").value) + "&word=" + encodeURIComponent(word),
      function(r) {
        if (r.word !== panelWord) return;
        // The dictionary's own article HTML, made by the program from its dictionaries.
        $("meaningtext").innerHTML = r.html;
        Array.prototype.forEach.call($("meaningtext").querySelectorAll("a[href]"), function(a) {
          var href = a.getAttribute("href");
          a.removeAttribute("href");
          a.addEventListener("click", function() {
            var m = /[?&]word=([^&]*)/.exec(href);
            if (m) lookUp(decodeURIComponent(m[1].replace(/\+/g, " ")));
          });
          a.tabIndex = 0;
          a.setAttribute("role", "link");
        });
        $("btnAddWord").disabled = !r.found;
      },
      function() {
        $("meaningtext").textContent = "The meaning could not be looked up.";
      });
}
function showMeaning(word, x, y) {
  var panel = $("meaning");
  $("meaningdic").value = dictionaryFor($("articletext").lang);
  panel.style.display = "block";
  var left =
      Math.max(4, Math.min(x - 40, document.documentElement.clientWidth - panel.offsetWidth - 8)) + window.scrollX;
  panel.style.left = left + "px";
  panel.style.top = (y + window.scrollY + 14) + "px";
  lookUp(word);
}
var saying = 0;  // the latest request to speak; only it may change the note
function speak() {
  if (!panelWord) return;
  var lang = $("meaningdic").value.substr(0, 2);
  var word = panelWord, mine = ++saying, line = "Speaking: " + word;
  var failed = function() {
    if (mine === saying) $("meaningnote").textContent = "Speech is not available.";
  };
  // The note tells what is heard now: it goes when the word has been said,
  // unless something else has been noted meanwhile.
  playSpeech(
      "../games/flashcards/say.aspx?lang=" + lang + "&text=" + encodeURIComponent(word),
      function() {
        if (mine === saying) $("meaningnote").textContent = line;
      },
      function() {
        if (mine === saying && $("meaningnote").textContent === line) $("meaningnote").textContent = "";
      },
      failed);
}
// The sentence of the article around the selection, within its paragraph:
// from the end of the sentence before to the end of this one.
var kSentenceEnd = /[.!?\u2026]/;
function sentenceAround(selection) {
  if (!selection || !selection.rangeCount) return "";
  var range = selection.getRangeAt(0), article = $("articletext");
  var block = range.startContainer.nodeType === 1 ? range.startContainer : range.startContainer.parentNode;
  while (block && block !== article && !/^(P|LI|DIV|BLOCKQUOTE|TD|DD|DT|H[1-6])$/.test(block.tagName))
    block = block.parentNode;
  if (!block || !article.contains(block)) return "";
  var before = document.createRange();
  before.setStart(block, 0);
  before.setEnd(range.startContainer, range.startOffset);
  var text = block.textContent, start = before.toString().length, end = start + range.toString().length;
  while (start > 0 && !(kSentenceEnd.test(text.charAt(start - 1)) && /\s/.test(text.charAt(start)))) start--;
  while (end < text.length && !(kSentenceEnd.test(text.charAt(end)) && !/\S/.test(text.charAt(end + 1)))) end++;
  var sentence = text.substring(start, end + 1).replace(/\s+/g, " ").trim();
  // A paragraph without full stops is no sentence to keep whole.
  return sentence.length > 600 ? "" : sentence;
}
// The sentence the panel's word came from (not a word looked up from the panel).
var panelSentence = "", sentenceWord = "";
function addWord() {
  if (!panelWord) return;
  var sentence = panelWord === sentenceWord ? panelSentence : "";
  request(
      "addword.aspx?key=" + encodeURIComponent(KEY) + "&dic=" + encodeURIComponent($("meaningdic").value) +
          "&word=" + encodeURIComponent(panelWord) + (sentence ? "&sentence=" + encodeURIComponent(sentence) : ""),
      function(r) {
        $("meaningnote").textContent = r.message;
      });
}
document.addEventListener("DOMContentLoaded", function() {
  $("btnRefresh").addEventListener("click", refresh);
  $("feedform").addEventListener("submit", function(e) {
    e.preventDefault();
    addFeed();
  });
  $("meaningclose").addEventListener("click", hideMeaning);
  $("btnSpeak").addEventListener("click", speak);
  $("btnAddWord").addEventListener("click", addWord);
  showFeeds(FEEDS);
  $("articletext").addEventListener("dblclick", function(ev) {
    var selection = window.getSelection ? window.getSelection() : null;
    var text = String(selection || "");
    var m = /[\p{L}\p{M}]+(?:['’-][\p{L}\p{M}]+)*/u.exec(text);
    if (!m) return;
    panelSentence = sentenceAround(selection);
    sentenceWord = m[0];
    showMeaning(m[0], ev.clientX, ev.clientY);
  });
  // Links leave the page for the desktop's browser (the program opens web
  // addresses there); in a browser they open beside this page.
  document.addEventListener("click", function(ev) {
    var a = ev.target.closest ? ev.target.closest("a[href]") : null;
    if (!a || !/^(https?|mailto):/i.test(a.href)) return;
    ev.preventDefault();
    if (location.protocol === "wordmere:")
      location.href = a.href;
    else
      window.open(a.href, "_blank", "noopener");
  });
  document.addEventListener("keydown", function(ev) {
    if (ev.key === "Escape") hideMeaning();
  });
  $("meaningdic").addEventListener("change", function() {
    if (panelWord) lookUp(panelWord);
  });
  load();
  if (AUTOREFRESH) refresh();
});
