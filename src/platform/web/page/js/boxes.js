// The message boxes: modal, centred in the visible part of the viewport (which stands for the
// screen) and scaled as the desktop, the core's buttons in its order with its default and
// cancel button and access letters.
import { showInView } from './fit.js';
import { markLanguage, showInLanguage } from './locale.js';
import { state } from './state.js';
import { boxOpened, programTitle } from './title.js';
import { dragByTitle, titleBar } from './titlebar.js';

// Resolves to the result of the button pressed, or `cancelResult` for the close box. `icon` is
// the icon's name as the C++ side gives it (IconName in backend.cpp), empty for none. The text
// wraps at the program's `wrapWidth` (half the screen), and the buttons are at least its size.
export function runBox(caption, text, icon, buttons, defaultButton, cancelButton, cancelResult,
                       {wrapWidth, buttonWidth, buttonHeight}) {
  return new Promise((resolve) => {
    ++state.modal;
    const shade = document.createElement('div');
    shade.className = 'modal-shade';
    const box = document.createElement('div');
    box.className = 'box';
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    box.setAttribute('aria-label', caption);
    const bar = titleBar(caption, () => finish(cancelResult));
    // The program's title stays the page's language; the core's own captions are English.
    if (caption !== programTitle()) {
      markLanguage(box, caption);
      markLanguage(bar.querySelector('.caption'), caption);
    }
    const body = document.createElement('div');
    body.className = 'body';
    if (icon) {
      const img = document.createElement('div');
      img.className = 'icon';
      img.setAttribute('role', 'img');
      img.setAttribute('aria-label', icon);
      img.lang = 'en';
      img.innerHTML = iconSvg(icon);
      body.append(img);
    }
    const p = document.createElement('div');
    p.className = 'text';
    p.id = 'box-text-' + state.modal;
    showInLanguage(p, text);
    p.style.maxWidth = wrapWidth + 'px';
    box.setAttribute('aria-describedby', p.id);
    body.append(p);
    const row = document.createElement('div');
    row.className = 'buttons';
    const made = buttons.map((b, i) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.style.minWidth = buttonWidth + 'px';
      button.style.minHeight = buttonHeight + 'px';
      showCaption(button, b);
      markLanguage(button, b.caption);
      if (i === defaultButton)
        button.classList.add('default');
      button.addEventListener('click', () => finish(b.result));
      row.append(button);
      return button;
    });
    box.append(bar, body, row);
    document.body.append(shade, box);
    const boxClosed = boxOpened(caption);
    dragByTitle(box, bar);
    showInView(box);
    const cancel = () => cancelButton >= 0 ? made[cancelButton].click() : finish(cancelResult);
    box.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') {
        e.preventDefault();
        cancel();
      } else if (e.key === 'Tab') {
        e.preventDefault();
        const at = made.indexOf(document.activeElement);
        made[(at + (e.shiftKey ? made.length - 1 : 1) + made.length) % made.length].focus();
      } else if (e.key === 'F1') {
        e.preventDefault();
      } else if (!e.ctrlKey && !e.metaKey && e.key.length === 1) {
        const letter = e.key.toUpperCase();
        const i = buttons.findIndex((b) => b.letter && b.letter.toUpperCase() === letter);
        if (i >= 0) {
          e.preventDefault();
          made[i].click();
        }
      }
      e.stopPropagation();
    });
    // The box keeps the keyboard as on the desktop: a press beside it (the shade over the page)
    // takes no focus, and a click on its own text or caption gives the focus back to the button
    // that had it, so that Escape, Enter and the access letters still answer.
    let held = made[defaultButton] ?? made[0];
    shade.addEventListener('mousedown', (e) => e.preventDefault());
    box.addEventListener('focusin', (e) => {
      if (made.includes(e.target))
        held = e.target;
    });
    const level = state.modal;
    box.addEventListener('focusout', (e) => {
      // A box opened over this one takes the keyboard.
      if (!done && state.modal === level && !box.contains(e.relatedTarget))
        held?.focus();
    });
    let done = false;
    held?.focus();
    function finish(result) {
      if (done)
        return;
      done = true;
      shade.remove();
      box.remove();
      boxClosed();
      --state.modal;
      resolve(result);
    }
  });
}

// The caption with its access letter underlined, as the desktop shows it; the button's name
// stays the caption. The letter is underlined where it first stands, which in the core's
// captions is where its mark was.
function showCaption(button, {caption, letter}) {
  const at = letter ? caption.indexOf(letter) : -1;
  if (at < 0) {
    button.textContent = caption;
    return;
  }
  const mark = document.createElement('u');
  mark.textContent = letter;
  button.append(caption.slice(0, at), mark, caption.slice(at + letter.length));
}

function iconSvg(name) {
  const shapes = {
    warning: '<path d="M16 2 L31 29 H1 Z" fill="#fc0" stroke="#000"/><text x="16" y="26" font-size="18" text-anchor="middle" font-weight="bold">!</text>',
    stop: '<circle cx="16" cy="16" r="14" fill="#d00" stroke="#600"/><path d="M10 10 L22 22 M22 10 L10 22" stroke="#fff" stroke-width="3"/>',
    information: '<circle cx="16" cy="16" r="14" fill="#fff" stroke="#008"/><text x="16" y="24" font-size="18" text-anchor="middle" fill="#008" font-weight="bold">i</text>',
    question: '<circle cx="16" cy="16" r="14" fill="#fff" stroke="#008"/><text x="16" y="24" font-size="18" text-anchor="middle" fill="#008" font-weight="bold">?</text>',
  };
  return '<svg width="32" height="32" viewBox="0 0 32 32" aria-hidden="true">' + shapes[name] + '</svg>';
}
