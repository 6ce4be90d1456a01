// Starts the page. The module's loader and the page's code stand in the page deflated, in
// base 85 (html_page.h), as the module does; the browser inflates them and runs them as one
// script.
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
  // The deflated text of the element `id`, inflated, as a Response. Base 85: 5 digits a group
  // of 4 bytes, the characters '(' to '~' but '<' and '>'; a short last group is read as
  // filled with the highest digit, and gives one byte fewer than it has digits.
  window.selfdocInflated = function (id) {
    const text = document.getElementById(id).textContent.trim();
    const bytes = new Uint8Array(Math.floor(text.length * 4 / 5));
    for (let at = 0, n = 0; at < text.length; at += 5) {
      let value = 0;
      for (let k = at; k < at + 5; ++k) {
        const c = k < text.length ? text.charCodeAt(k) : 126;
        value = value * 85 + c - 40 - (c > 60) - (c > 62);
      }
      for (let shift = 24; shift >= 0 && n < bytes.length; shift -= 8) {
        bytes[n++] = value >>> shift & 255;
      }
    }
    return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate')));
  };
  window.selfdocInflated('selfdoc-scripts').text().then(function (code) {
    const script = document.createElement('script');
    script.textContent = code;
    document.body.appendChild(script);
  });
})();
