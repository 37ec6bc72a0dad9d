// The word game: ten rounds of four meanings; the best scores are kept in
// the browser's local storage. PAGE.words: [word, meanings, definition].
var PAGE = JSON.parse(document.getElementById("pagedata").content);
var WORDS = PAGE.words;
var round = 0, score = 0, ROUNDS = 10, answer = -1;
function scores() {
  try {
    return JSON.parse(localStorage.getItem("wordmere.highscores") || "[]");
  } catch (e) {
    return [];
  }
}
function saveScore(s) {
  var list = scores();
  list.push({score: s, date: new Date().toISOString().substr(0, 10)});
  list.sort(function(a, b) {
    return b.score - a.score;
  });
  list = list.slice(0, 10);
  try {
    localStorage.setItem("wordmere.highscores", JSON.stringify(list));
  } catch (e) {}
  return list;
}
function showScores(list) {
  var body = document.getElementById("highscores");
  body.textContent = "";
  list.forEach(function(s, i) {
    var row = document.createElement("tr");
    [String(i + 1), String(s.score), s.date].forEach(function(t) {
      var td = document.createElement("td");
      td.textContent = t;
      row.appendChild(td);
    });
    body.appendChild(row);
  });
}
function ask() {
  if (WORDS.length < 4) {
    document.getElementById("question").textContent = "No dictionary is installed.";
    return;
  }
  if (round >= ROUNDS) {
    document.getElementById("question").textContent = "Game over: " + score + " of " + ROUNDS + ".";
    document.getElementById("choices").textContent = "";
    showScores(saveScore(score));
    return;
  }
  var pick = [], i;
  while (pick.length < 4) {
    i = Math.floor(Math.random() * WORDS.length);
    if (pick.indexOf(i) < 0) pick.push(i);
  }
  answer = Math.floor(Math.random() * 4);
  document.getElementById("question").textContent = (round + 1) + ". " + WORDS[pick[answer]][0];
  var box = document.getElementById("choices");
  box.textContent = "";
  pick.forEach(function(w, k) {
    var b = document.createElement("button");
    b.textContent = WORDS[w][1];
    b.id = "choice" + k;
    b.addEventListener("click", function() {
      choose(k);
    });
    box.appendChild(b);
  });
}
function choose(k) {
  var right = k === answer;
  if (right) score++;
  document.getElementById("feedback").textContent =
      right ? "Right!" : "Wrong - it was: " + document.getElementById("choice" + answer).textContent;
  document.getElementById("score").textContent = "Score: " + score;
  round++;
  ask();
}
function restart() {
  round = 0;
  score = 0;
  document.getElementById("score").textContent = "Score: 0";
  ask();
}
document.addEventListener("DOMContentLoaded", function() {
  document.getElementById("btnRestart").addEventListener("click", restart);
  showScores(scores());
  ask();
});
