// The search box: lookup() is also what the program runs after filling in
// the word (the pop-up dictionary and the hotkey look-up).
function dictionaryType() {
  var ids = ["enen", "entr", "tren", "trtr"];
  for (var i = 0; i < ids.length; i++) {
    var e = document.getElementById(ids[i]);
    if (e && e.checked) return ids[i].substr(0, 2) + "-" + ids[i].substr(2, 2);
  }
  return "en-en";
}
function lookup() {
  var word = document.getElementById("txtSearch").value;
  window.location.href = "dictionary.aspx?dic=" + dictionaryType() + "&word=" + encodeURIComponent(word);
  return false;
}
document.addEventListener("DOMContentLoaded", function() {
  document.getElementById("searchform").addEventListener("submit", function(e) {
    e.preventDefault();
    lookup();
  });
});
