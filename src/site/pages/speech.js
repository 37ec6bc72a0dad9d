// Asks the site to say something (`address`: its say.aspx with the language
// and text) and plays the answer: started() when the sound comes, ended() when
// it has been said, failed() when there is none or it cannot be played.
function playSpeech(address, started, ended, failed) {
  // XMLHttpRequest, as the page's own scheme is not open to fetch().
  var xhr = new XMLHttpRequest();
  xhr.open("GET", address);
  xhr.responseType = "blob";
  xhr.onload = function() {
    var b = xhr.response;
    if (xhr.status !== 200 || !b || b.type.indexOf("audio/") !== 0) {
      failed();
      return;
    }
    started();
    var url = URL.createObjectURL(b);
    var audio = new Audio(url);
    audio.onended = function() {
      ended();
      URL.revokeObjectURL(url);
    };
    audio.onerror = failed;
    var played = audio.play();
    if (played && played.catch) played.catch(failed);
  };
  xhr.onerror = failed;
  xhr.send();
}
