// The page around the pimo module: it builds the game's command line from
// the page's address, mounts the persistent folder, prepares the videos,
// turns the browser's back gesture, visibility and orientation into the
// game's back key and pause, and offers the automation as window.pimo.
"use strict";
(() => {
  const canvas = document.getElementById("canvas");
  const progress = document.getElementById("progress");
  const query = new URLSearchParams(location.search);
  const dataDir = "/persistent";
  let syncing = false, syncAgain = false;
  let resolveReady, rejectReady, missionsLoaded;
  const ready = new Promise((resolve, reject) => { resolveReady = resolve; rejectReady = reject; });
  const missions = new Promise((resolve) => { missionsLoaded = resolve; });

  // The languages the game has texts or voices in; the first of the
  // browser's list among them is the device's language, else the first.
  const spoken = ["ko", "en", "id", "in"];
  function deviceLocale() {
    const list = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || "en"]);
    const known = list.find((tag) => spoken.includes(tag.split("-")[0].toLowerCase()));
    return (known || list[0] || "en").replace(/[^A-Za-z0-9-]/g, "");
  }

  // A whole number for --lang and --seed, else nothing: the game's own
  // parser checks ranges and answers in the console.
  function whole(name) {
    const value = query.get(name);
    return value !== null && /^[0-9]{1,20}$/.test(value) ? value : null;
  }

  // The backend settings may come only from this page's own site: a link
  // must not be able to point a child's game at someone else's server.
  async function backendConfig() {
    const given = query.get("backend");
    if (!given) return null;
    const address = new URL(given, location.href);
    if (address.origin !== location.origin) {
      console.error("pimo: the backend settings must come from " + location.origin + ", not " + address.origin);
      return null;
    }
    try {
      const answer = await fetch(address, { cache: "no-store" });
      if (!answer.ok) throw new Error("HTTP " + answer.status);
      return new Uint8Array(await answer.arrayBuffer());
    } catch (error) {
      console.error("pimo: could not fetch the backend settings " + address + ": " + error.message);
      return null;
    }
  }

  // Writes the persistent folder to IndexedDB. One sync is one IndexedDB
  // transaction, so a closed tab leaves the stored folder as it was before
  // or after it, never between: with the game's save-beside-then-rename,
  // the settings are always a whole file.
  function syncToStorage() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.error("pimo: could not store the saved data: " + error);
      if (syncAgain) { syncAgain = false; syncToStorage(); }
    });
  }

  function mountStorage() {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    Module.addRunDependency("persistent");
    FS.syncfs(true, (error) => {
      if (error) console.error("pimo: could not read the saved data: " + error);
      // A save is a file written beside and renamed over the old one; the
      // rename is the moment it is whole.
      const inside = (path) => String(path).startsWith(dataDir + "/");
      const rename = FS.rename, unlink = FS.unlink;
      FS.rename = (from, to) => { rename(from, to); if (inside(to)) syncToStorage(); };
      FS.unlink = (path) => { unlink(path); if (inside(path)) syncToStorage(); };
      Module.removeRunDependency("persistent");
    });
  }

  // Each video of the resources becomes an element whose length and size
  // are known before the game starts, so the player opens it at once; the
  // build lists them in videos.json and serves them beside the page.
  function prepareVideos() {
    Module.pimoVideos = [];
    Module.addRunDependency("videos");
    fetch("videos.json").then((answer) => answer.json()).then((names) => Promise.all(names.map((name) => {
      const video = document.createElement("video");
      video.dataset.file = name;
      video.muted = true;
      video.playsInline = true;
      video.preload = "auto";
      Module.pimoVideos.push(video);
      return new Promise((resolve) => {
        video.onloadedmetadata = resolve;
        video.onerror = () => { console.error("pimo: the browser cannot play " + name); resolve(); };
        video.src = "video/" + encodeURIComponent(name);
      });
    }))).catch((error) => console.error("pimo: no videos: " + error.message))
      .finally(() => Module.removeRunDependency("videos"));
  }

  // The game's back key for the page's history: one entry of our own stays
  // on top, so a back gesture lands on it, is given to the game and the
  // entry put back. The page itself is never left by it.
  function watchHistory() {
    history.replaceState({ pimo: "base" }, "");
    history.pushState({ pimo: "game" }, "");
    addEventListener("popstate", () => {
      if (document.body.classList.contains("goodbye")) return;
      history.pushState({ pimo: "game" }, "");
      Module._pimo_back();
    });
  }

  // Hidden, or turned to portrait: the game pauses as a minimised window does.
  const portrait = matchMedia("(orientation: portrait)");
  function updatePause() {
    if (Module._pimo_set_paused) Module._pimo_set_paused(document.hidden || portrait.matches ? 1 : 0);
  }

  // Touches reach the game as SDL's fingers; the browser's mouse copies of
  // them would tap a second time.
  for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"])
    canvas.addEventListener(type, (event) => event.preventDefault(), { passive: false });

  // The missions' voices and pictures are fetched once the lobby is up, not
  // with the page. Until they are in, the game's input waits in SDL's queue
  // (a tap on a mission is taken when they arrive, never lost), so no
  // mission starts without its files.
  // The game holds its input from the frame the lobby first takes taps
  // and tells the page ("lobby").
  function loadMissions() {
    Module.monitorRunDependencies = (left) => {
      if (left !== 0) return;
      Module.monitorRunDependencies = null;
      Module._pimo_hold_input(0);
      missionsLoaded();
    };
    const script = document.createElement("script");
    script.src = "missions-data.js";
    script.onerror = () => {
      console.error("pimo: could not load the missions' files");
      Module._pimo_hold_input(0);
    };
    document.body.appendChild(script);
  }

  function started() {
    document.body.classList.add("running");
    watchHistory();
    document.addEventListener("visibilitychange", updatePause);
    portrait.addEventListener("change", updatePause);
    addEventListener("pagehide", () => syncToStorage());
    updatePause();
    canvas.focus();
    resolveReady();
  }

  function goodbye() {
    document.body.classList.add("goodbye");
    syncToStorage();
  }

  // The reference canvas is 1920x1080, drawn centred at its largest whole
  // fit inside the page: the same letterbox the game draws.
  function toPage(x, y) {
    const box = canvas.getBoundingClientRect();
    const scale = Math.min(box.width / 1920, box.height / 1080);
    return { x: box.left + (box.width - 1920 * scale) / 2 + x * scale,
             y: box.top + (box.height - 1080 * scale) / 2 + y * scale };
  }

  window.pimo = {
    ready,
    missions,
    command(line) {
      if (!Module._pimo_command) return JSON.stringify({ ok: false, error: "the game is not running" });
      const text = stringToNewUTF8(String(line));
      try { return UTF8ToString(Module._pimo_command(text)); } finally { _free(text); }
    },
    lobbyTakesTaps: () => !!(Module._pimo_lobby_takes_taps && Module._pimo_lobby_takes_taps()),
    toPage,
  };
  function stringToNewUTF8(text) {
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  }

  async function start() {
    const args = ["--data-dir", dataDir];
    const lang = whole("lang"), seed = whole("seed"), mission = whole("mission");
    if (lang) args.push("--lang", lang);
    if (seed) args.push("--seed", seed);
    if (mission) args.push("--mission", mission);
    const backend = await backendConfig();
    if (backend) args.push("--backend-config", "/backend.json");

    window.Module = {
      canvas,
      arguments: args,
      preRun: [() => {
        ENV.LANG = deviceLocale();
        if (backend) FS.writeFile("/backend.json", backend);
        mountStorage();
        prepareVideos();
      }],
      print: (line) => console.log(line),
      printErr: (line) => console.error(line),
      setStatus: (text) => {
        const parts = /\((\d+)\/(\d+)\)/.exec(text);
        if (parts) progress.style.width = (100 * parts[1] / parts[2]) + "%";
      },
      pimoEvent: (what) => {
        if (what === "running") started();
        else if (what === "lobby") missionsPreloaded ? Module._pimo_hold_input(0) : loadMissions();
        else if (what === "quit") goodbye();
        else rejectReady(new Error("pimo: " + what));
      },
      onAbort: (why) => rejectReady(new Error("pimo: aborted: " + why)),
    };
    // A mission played straight away needs its files from the start.
    const missionsPreloaded = mission !== null;
    const files = missionsPreloaded ? ["game-data.js", "missions-data.js", "pimo.js"] : ["game-data.js", "pimo.js"];
    if (missionsPreloaded) missionsLoaded();
    for (const file of files) {
      const script = document.createElement("script");
      script.src = file;
      script.async = false;
      document.body.appendChild(script);
    }
  }
  start();
})();
