// Installs the offline copy of the game once the game runs, so that its
// downloads never compete with the first load of the page.
if ('serviceWorker' in navigator) {
  const register = () =>
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('No offline copy:', error.message));
  addEventListener('load', () => {
    const running = window.pimo && window.pimo.ready;
    if (running) running.then(register, register);
    else register();
  });
}
