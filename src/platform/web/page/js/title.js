// The page's title names what has the user's attention: the open box, else the help viewer,
// else the active window, each with the program's title ("Confirm — Quorvel"). A caption that
// is the program's title stands alone.
let program = document.title;
let windowCaption = '';
let helpCaption = '';
const boxes = [];  // the open boxes' captions, the topmost last

function update() {
  const caption = boxes.at(-1) ?? (helpCaption || windowCaption);
  document.title = !caption || caption === program ? program : caption + ' — ' + program;
}

export const programTitle = () => program;

export function setProgramTitle(title) {
  program = title;
  update();
}

export function windowActive(caption) {
  windowCaption = caption;
  update();
}

// `caption` empty: the viewer is hidden.
export function helpShown(caption) {
  helpCaption = caption;
  update();
}

// Returns what to call when the box goes.
export function boxOpened(caption) {
  boxes.push(caption);
  update();
  return () => {
    boxes.splice(boxes.lastIndexOf(caption), 1);
    update();
  };
}
