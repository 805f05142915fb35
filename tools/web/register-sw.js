// Installs the offline copy of the game once the lobby takes taps, so that
// its downloads never compete with the first load: the page, the module and
// what the lobby needs come first. A page without the game registers at load.
if ('serviceWorker' in navigator) {
  const register = () =>
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('No offline copy:', error.message));
  const registerOnceInLobby = async () => {
    while (!window.pimo.lobbyTakesTaps()) await new Promise((resolve) => setTimeout(resolve, 1000));
    register();
  };
  addEventListener('load', () => {
    if (!window.pimo || !window.pimo.lobbyTakesTaps) return register();
    window.pimo.ready.then(registerOnceInLobby, register);
  });
}
