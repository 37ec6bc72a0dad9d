// The flash cards. PAGE.words: one card each, [word, meaning, more text,
// id (0 for a dictionary word), language the word is spoken in, the
// sentence the word was met in with the word blanked out, the sentence
// itself] (the sentences '' for none); PAGE.key: the key that lets the page
// save answers.
var PAGE = JSON.parse(document.getElementById("pagedata").content);
var WORDS = PAGE.words, KEY = PAGE.key;
var queue = [], at = -1, revealed = false, mode = "match", reviewed = 0;
function $(id) {
  return document.getElementById(id);
}
function start() {
  for (var i = 0; i < WORDS.length; i++) queue.push(i);
  next();
}
function setMode(m) {
  mode = m;
  ["match", "listen", "write"].forEach(function(x) {
    $("mode" + x).className = x === m ? "on" : "";
  });
  revealed = false;
  show();
  if (m === "listen") listen();
}
function next() {
  revealed = false;
  at = queue.length ? queue.shift() : -1;
  $("answer").value = "";
  $("verdict").textContent = "";
  show();
  if (at >= 0 && mode === "listen") listen();
}
function show() {
  var done = at < 0;
  $("session").hidden = done;
  $("done").hidden = !done;
  $("progress").textContent = (done ? 0 : queue.length + 1) + " left, " + reviewed + " answered";
  if (done) return;
  var w = WORDS[at];
  var front;
  // A word met in a sentence is asked in its sentence, the word blanked out.
  if (mode === "write")
    front = [w[1] || w[2], w[5]].filter(Boolean).join("\n");
  else if (mode === "listen" && !revealed)
    front = "Listen, then say or think of the word.";
  else if (mode === "match" && !revealed && w[5])
    front = w[5];
  else
    front = w[0];
  $("card").textContent = front;
  $("back").textContent = revealed ? (mode === "match" ? w[1] : w[0] + " \u2014 " + w[1]) : "";
  $("more").textContent = revealed ? [w[2], w[6]].filter(Boolean).join("\n") : "";
  $("write").hidden = !(mode === "write" && !revealed);
  $("btnShow").hidden = revealed;
  $("answers").hidden = !revealed;
}
function reveal() {
  revealed = true;
  show();
}
function revealByKey(e) {
  if (e.key !== "Enter" && e.key !== " ") return;
  e.preventDefault();
  reveal();
}
function normal(t) {
  return t.trim().toLocaleLowerCase();
}
function check() {
  var w = WORDS[at], typed = $("answer").value;
  var right = normal(typed) === normal(w[0]);
  $("verdict").textContent = right ? "Right!" : "Not quite: " + w[0];
  $("verdict").className = right ? "right" : "wrong";
  reveal();
  return false;
}
var saying = 0;  // the latest request to speak; only it may change the line
function listen() {
  if (at < 0) return;
  var w = WORDS[at], mine = ++saying;
  var say = function(text) {
    if (mine === saying) $("spoken").textContent = text;
  };
  var failed = function() {
    say("Speech is not available.");
  };
  say("");
  // The line tells what is heard now: it goes when the word has been said.
  playSpeech(
      "say.aspx?lang=" + encodeURIComponent(w[4]) + "&text=" + encodeURIComponent(w[0]),
      function() {
        say("Speaking: " + w[0]);
      },
      function() {
        say("");
      },
      failed);
}
function grade(name) {
  if (at < 0 || !revealed) return;
  var w = WORDS[at];
  // Every answer is saved, the repeats of the session's cards too: the
  // schedule counts a card answered again the same day as a short-term review.
  if (w[3]) {
    var xhr = new XMLHttpRequest();
    xhr.open("GET", "flashcards.aspx?review=" + w[3] + "&answer=" + name + "&key=" + encodeURIComponent(KEY));
    xhr.onload = function() {
      try {
        var r = JSON.parse(xhr.responseText);
        $("saved").textContent = r.ok ? r.word + ": next time on " + r.due : r.message;
      } catch (e) {
        $("saved").textContent = "The answer could not be saved.";
      }
    };
    xhr.send();
  }
  reviewed++;
  // A card answered "Again" or "Hard" comes back before the session ends.
  if (name === "again" || name === "hard") queue.push(at);
  next();
}
document.addEventListener("DOMContentLoaded", function() {
  ["match", "listen", "write"].forEach(function(m) {
    $("mode" + m).addEventListener("click", function() {
      setMode(m);
    });
  });
  $("card").addEventListener("click", reveal);
  $("card").addEventListener("keydown", revealByKey);
  $("write").addEventListener("submit", function(e) {
    e.preventDefault();
    check();
  });
  $("btnShow").addEventListener("click", reveal);
  $("btnListen").addEventListener("click", listen);
  ["again", "hard", "good", "easy"].forEach(function(name) {
    $("btn" + name.charAt(0).toUpperCase() + name.substr(1)).addEventListener("click", function() {
      grade(name);
    });
  });
  start();
});
