// My words: "Clear all" asks first.
function confirmClear() {
  return confirm("Remove every word from My words?");
}
document.addEventListener("DOMContentLoaded", function() {
  var clear = document.getElementById("clear");
  if (clear)
    clear.addEventListener("click", function(e) {
      if (!confirmClear()) e.preventDefault();
    });
});
