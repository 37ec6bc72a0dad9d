// The translator: the gloss comes from gloss.aspx, the languages swap in place.
function translateText() {
  var source = document.getElementById("txtsource").value;
  var from = document.getElementById("lngsource").value;
  var to = document.getElementById("lngtarget").value;
  var result = document.getElementById("txtresult");
  result.value = "...";
  var xhr = new XMLHttpRequest();
  xhr.open(
      "GET",
      "gloss.aspx?from=" + encodeURIComponent(from) + "&to=" + encodeURIComponent(to) +
          "&text=" + encodeURIComponent(source));
  xhr.onload = function() {
    try {
      result.value = JSON.parse(xhr.responseText).gloss;
    } catch (e) {
      result.value = "The gloss could not be made.";
    }
  };
  xhr.onerror = function() {
    result.value = "The gloss could not be made.";
  };
  xhr.send();
  return false;
}
function swapLanguages() {
  var a = document.getElementById("lngsource"), b = document.getElementById("lngtarget");
  var t = a.value;
  a.value = b.value;
  b.value = t;
}
document.addEventListener("DOMContentLoaded", function() {
  document.getElementById("translator").addEventListener("submit", function(e) {
    e.preventDefault();
    translateText();
  });
  document.getElementById("btnSwap").addEventListener("click", swapLanguages);
});
