// Installs the offline copy of the game once the lobby is up, so that its
// downloads never compete with the first load: the page, the module and what
// the lobby needs come first. A page without the game registers at load.
if ('serviceWorker' in navigator) {
  const lobbyButton = 'Canvas/Lobby/Group_Missions/Button_Mission0';
  const register = () =>
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('No offline copy:', error.message));
  const lobbyTakesTaps = async () => {
    try {
      const answer = await window.pimo.command(`state ${lobbyButton}`);
      const button = typeof answer === 'string' ? JSON.parse(answer) : answer;
      return button.ok === false || (button.interactable && button.alpha >= 0.99);
    } catch {
      return true;  // an automation that cannot answer must not keep the offline copy away
    }
  };
  const registerOnceInLobby = async () => {
    while (!(await lobbyTakesTaps())) await new Promise((resolve) => setTimeout(resolve, 1000));
    register();
  };
  addEventListener('load', () => {
    if (!window.pimo || !window.pimo.ready) return register();
    window.pimo.ready.then(registerOnceInLobby, register);
  });
}
