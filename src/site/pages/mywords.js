// My words: "Clear all" asks first; "Send to Anki" for one word or the
// chosen ones, and the file for Anki's import. PAGE.key: the key that lets
// the page ask for changes.
var PAGE = JSON.parse(document.getElementById("pagedata").content);
function $(id) {
  return document.getElementById(id);
}
function confirmClear() {
  return confirm("Remove every word from My words?");
}
function say(text, failed) {
  var line = $("ankimessage");
  line.textContent = text;
  line.hidden = !text;
  line.classList.toggle("failed", !!failed);
}
// The deck and, when it was changed here, the AnkiConnect address.
function settings() {
  var out = "&deck=" + encodeURIComponent($("ankideck").value);
  var address = $("ankiaddress");
  if (!address.readOnly && address.value !== address.defaultValue)
    out += "&connect=" + encodeURIComponent(address.value);
  return out;
}
// Asks the site; `done` gets its JSON answer, or one that says why there is none.
// XMLHttpRequest, as the page's own scheme is not open to fetch().
function ask(page, params, done) {
  var xhr = new XMLHttpRequest();
  xhr.open("GET", page + "?key=" + encodeURIComponent(PAGE.key) + params);
  xhr.onload = function() {
    var r;
    try {
      r = JSON.parse(xhr.responseText);
    } catch (e) {
      r = {ok: false, message: "Wordmere's answer could not be read."};
    }
    done(r);
  };
  xhr.onerror = function() {
    done({ok: false, message: "Wordmere did not answer."});
  };
  xhr.send();
}
function sendWord(button, done) {
  ask("anki.aspx",
      "&word=" + encodeURIComponent(button.dataset.word) + "&pair=" + encodeURIComponent(button.dataset.pair) +
          settings(),
      function(r) {
        // What was sent is the setting now.
        if (r.ok) $("ankiaddress").defaultValue = $("ankiaddress").value;
        done(r);
      });
}
var busy = false;
function sendOne(button) {
  if (busy) return;
  busy = true;
  say("Sending \u201c" + button.dataset.word + "\u201d to Anki\u2026");
  sendWord(button, function(r) {
    busy = false;
    say(r.message, !r.ok && !r.duplicate);
  });
}
function chosen() {
  return Array.prototype.filter.call(document.querySelectorAll("input.pick"), function(box) {
    return box.checked;
  });
}
function sendChosen() {
  if (busy) return;
  var boxes = chosen();
  if (!boxes.length) {
    say("Choose words first with the boxes at the left of the list.", true);
    return;
  }
  busy = true;
  var sent = 0, there = 0, at = 0;
  var next = function() {
    if (at === boxes.length) {
      busy = false;
      var parts = [sent + (sent === 1 ? " word" : " words") + " sent to Anki"];
      if (there) parts.push(there + " already there");
      say(parts.join(", ") + ".");
      return;
    }
    var button = boxes[at].closest("tr").querySelector("button.anki");
    say("Sending " + (at + 1) + " of " + boxes.length + ": \u201c" + button.dataset.word + "\u201d\u2026");
    sendWord(button, function(r) {
      if (r.ok)
        sent++;
      else if (r.duplicate)
        there++;
      else {
        // Anki is not there or refuses: the next words would fare no better.
        busy = false;
        say(r.message + (sent ? " (" + sent + " sent before.)" : ""), true);
        return;
      }
      at++;
      next();
    });
  };
  next();
}
function saveForImport() {
  if (busy) return;
  busy = true;
  var ids = chosen().map(function(box) {
    return box.value;
  });
  say("Saving for Anki's import\u2026");
  ask("ankiexport.aspx", settings() + (ids.length ? "&ids=" + ids.join(",") : ""), function(r) {
    busy = false;
    say(r.message, !r.ok);
  });
}
document.addEventListener("DOMContentLoaded", function() {
  var clear = $("clear");
  if (clear)
    clear.addEventListener("click", function(e) {
      if (!confirmClear()) e.preventDefault();
    });
  if (!$("anki")) return;
  Array.prototype.forEach.call(document.querySelectorAll("button.anki"), function(button) {
    button.addEventListener("click", function() {
      sendOne(button);
    });
  });
  $("pickall").addEventListener("change", function() {
    var on = $("pickall").checked;
    Array.prototype.forEach.call(document.querySelectorAll("input.pick"), function(box) {
      box.checked = on;
    });
  });
  $("ankisend").addEventListener("click", sendChosen);
  $("ankiexport").addEventListener("click", saveForImport);
});
