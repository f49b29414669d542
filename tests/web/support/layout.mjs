// Where the game's controls are on a screen of a given size, in CSS pixels.
// The menu is laid out on a 540 × 960 reference canvas scaled to fit the
// screen (the smaller of the two ratios); these numbers follow the scenes'
// builders in src/scenes (MainScene.cpp, LevelGrid.cpp).
const reference = { width: 540, height: 960 };

export function canvasScale({ width, height }) {
  return Math.min(width / reference.width, height / reference.height);
}

// The carousel is a band from 22% to 94% of the height; a panel's level grid
// has four columns 128 apart, rows 140 apart, the first row's centre 170 below
// the panel's top. Level n (1 to 10) of the panel on screen.
export function levelButtonCentre(screen, level) {
  const s = canvasScale(screen);
  const index = level - 1;
  const column = index % 4, row = Math.floor(index / 4);
  const top = screen.height * 0.22;
  if (level === 11) return { x: screen.width / 2 + (2.5 - 1.5) * 128 * s, y: top + (170 + 2 * 140) * s };
  return { x: screen.width / 2 + (column - 1.5) * 128 * s, y: top + (170 + row * 140) * s };
}

/// The three star icons of level button n: 26 wide, 30 apart, 34 below its centre.
export function starCentres(screen, level) {
  const s = canvasScale(screen);
  const c = levelButtonCentre(screen, level);
  return [-1, 0, 1].map((k) => ({ x: c.x + k * 30 * s, y: c.y + 34 * s, size: 26 * s }));
}

/// A point in the tap strip of column `column` of `columns` (the strips split the width evenly).
export function columnPoint(screen, column, columns) {
  return { x: (screen.width * (column + 0.5)) / columns, y: screen.height * 0.6 };
}

/// The settings gear, top left of the menu: 72 wide, its centre 56 from both edges.
export function gearCentre(screen) {
  const s = canvasScale(screen);
  return { x: 56 * s, y: 56 * s };
}

// The settings panel is laid out on a 540 × 820 canvas of its own (SettingsPanel.cpp):
// its card is centred, the switches' centres 156 right of the middle, rows 84 apart
// from 238 above the middle.
const settingsReference = { width: 540, height: 820 };
const switchRows = ['music', 'sounds', 'glyphs', 'reducedMotion'];

/// The switch of one of the settings ('music', 'sounds', 'glyphs', 'reducedMotion').
export function settingsSwitchCentre(screen, setting) {
  const s = Math.min(screen.width / settingsReference.width, screen.height / settingsReference.height);
  const row = switchRows.indexOf(setting);
  if (row < 0) throw new Error(`no switch for ${setting}`);
  return { x: screen.width / 2 + 156 * s, y: screen.height / 2 + (-238 + 84 * row) * s };
}

/// A button of the settings panel below its switches: 'guide' or 'reset'; and of the
/// reset's question: 'cancel' or 'confirm'.
export function settingsButtonCentre(screen, button) {
  const s = Math.min(screen.width / settingsReference.width, screen.height / settingsReference.height);
  const at = { guide: [0, 118], reset: [0, 290], cancel: [-104, 110], confirm: [104, 110] }[button];
  if (!at) throw new Error(`no settings button ${button}`);
  return { x: screen.width / 2 + at[0] * s, y: screen.height / 2 + at[1] * s };
}
