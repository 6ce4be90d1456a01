// Starts the page. The module's loader and the page's code stand in the page deflated, in
// base64, as the module does; the browser inflates them and runs them as one script.
(function () {
  'use strict';
  // A browser without DecompressionStream is older than any that runs the viewer: say so
  // rather than stay blank.
  if (typeof DecompressionStream !== 'function') {
    for (const id of ['selfdoc-screen', 'selfdoc-keybar']) {
      document.getElementById(id).style.display = 'none';
    }
    document.getElementById('selfdoc-too-old').hidden = false;
    return;
  }
  // The deflated base64 text of the element `id`, inflated, as a Response.
  window.selfdocInflated = function (id) {
    const base64 = document.getElementById(id).textContent.trim();
    let bytes;
    if (Uint8Array.fromBase64) {
      bytes = Uint8Array.fromBase64(base64);
    } else {
      const text = atob(base64);
      bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    }
    return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate')));
  };
  window.selfdocInflated('selfdoc-scripts').text().then(function (code) {
    const script = document.createElement('script');
    script.textContent = code;
    document.body.appendChild(script);
  });
})();
