'use strict';
// The copy for a web server keeps itself for use without a network: its service worker holds the
// page, its manifest and its icons once the page has been opened. Where a browser allows no
// service worker (an address neither HTTPS nor this machine's), the page works online as ever.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
}
