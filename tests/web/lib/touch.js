// A finger on the page in Chromium: taps and pinches as the touch screen's own events (CDP's
// Input.dispatchTouchEvent), at points of the visible part of the screen, nothing scrolled to
// first. What the page shows is read in the page's CSS pixels; a touch is given in CSS pixels
// from the visual viewport's corner, wherever a pinch has moved it.
import { setTimeout as sleep } from 'node:timers/promises';

// Runs in the page: where `el` stands against the visible part of the screen. `inView`: wholly
// inside it (a window's controls also above the task bar); `hit`: it is what a finger at its
// middle touches; `at`: that middle as a touch gives it.
function placeOf(el) {
  const r = el.getBoundingClientRect(), v = window.visualViewport;
  const bottom = Math.min(v.offsetTop + v.height,
    el.closest('#desktop') ? document.getElementById('taskbar').getBoundingClientRect().top : Infinity);
  const slack = 0.5;
  const inView = r.width > 0 && r.height > 0 && r.left >= v.offsetLeft - slack &&
    r.top >= v.offsetTop - slack && r.right <= v.offsetLeft + v.width + slack && r.bottom <= bottom + slack;
  const x = r.x + r.width / 2, y = r.y + r.height / 2;
  const under = document.elementFromPoint(x, y);
  return {
    inView,
    hit: Boolean(under) && (under === el || el.contains(under)),
    at: [x - v.offsetLeft, y - v.offsetTop],
    rect: [r.left, r.top, r.width, r.height].map(Math.round).join(', '),
    size: [r.width, r.height],
  };
}

export const placeIn = (locator) => locator.evaluate(placeOf);

// Runs in the page: a point `by` CSS pixels outside `el`, in view, on nothing a touch acts on
// where it lands, and clearly nearer `el` than any other control: where a finger that aimed at
// `el` and missed lands. As a touch gives it; null where `el` has no such room about it.
function besideOf(el, by) {
  const r = el.getBoundingClientRect(), v = window.visualViewport;
  const bottom = Math.min(v.offsetTop + v.height,
    el.closest('#desktop') ? document.getElementById('taskbar').getBoundingClientRect().top : Infinity);
  const away = (q, x, y) => Math.hypot(x - Math.min(Math.max(x, q.left), q.right),
    y - Math.min(Math.max(y, q.top), q.bottom));
  const d = by / Math.SQRT2, mx = r.x + r.width / 2, my = r.y + r.height / 2;
  const points = [[r.left - by, my], [r.right + by, my], [mx, r.top - by], [mx, r.bottom + by],
    [r.left - d, r.top - d], [r.right + d, r.top - d], [r.left - d, r.bottom + d], [r.right + d, r.bottom + d]];
  const others = [...document.querySelectorAll('button, input')]
    .filter((o) => o !== el && o.getClientRects().length).map((o) => o.getBoundingClientRect());
  for (const [x, y] of points) {
    if (x < v.offsetLeft || y < v.offsetTop || x > v.offsetLeft + v.width || y > bottom) continue;
    const under = document.elementFromPoint(x, y);
    if (!under || under.closest('button, input, [role=scrollbar], .grip, pre')) continue;
    if (others.every((q) => away(q, x, y) > away(r, x, y) + 2)) return [x - v.offsetLeft, y - v.offsetTop];
  }
  return null;
}
export const besideIn = (locator, by) => locator.evaluate(besideOf, by);
// Of each element `locator` finds that takes up room: { name (its data-name), ...placeOf }.
// eslint-disable-next-line no-new-func -- a function whose source carries placeOf into the page
const allPlaces = new Function('all', `const placeOf = ${placeOf};
  return all.filter((el) => el.getClientRects().length).map((el) => ({ name: el.dataset.name, ...placeOf(el) }));`);
export const placesIn = (locator) => locator.evaluateAll(allPlaces);

// The page's own scroll and the visual viewport's pan and zoom: all zero and 1 unless pinched.
export const viewState = (page) => page.evaluate(() => {
  const v = window.visualViewport;
  return { scrolled: [window.scrollX, window.scrollY], panned: [v.offsetLeft, v.offsetTop], zoom: v.scale };
});

// Until the visible part of the page has held still for five frames (a stroke's fling has run
// out), or two seconds.
export const stillView = (page) => page.evaluate(async () => {
  const v = window.visualViewport;
  const at = () => [v.offsetLeft, v.offsetTop, v.scale].join();
  const end = performance.now() + 2000;
  for (let last = at(), still = 0; still < 5 && performance.now() < end;) {
    await new Promise((r) => requestAnimationFrame(r));
    const now = at();
    still = now === last ? still + 1 : 0;
    last = now;
  }
});

// CSS pixels: a control smaller than a fingertip across is missed by a tap aimed at it, by about
// as much as this beside it.
const FINGERTIP = 24;
const MISS = 8;

export function touchscreen(page) {
  let cdp;
  const send = async (type, touchPoints) => {
    cdp ??= await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  };
  // The fingers at `at(0)`, moved as a hand moves them to `at(1)`; they rest a moment before
  // they lift, or their speed flings the view on. What they did lands a frame or two later.
  const stroke = async (at) => {
    await send('touchStart', at(0));
    for (let i = 1; i <= 20; ++i) {
      await send('touchMove', at(i / 20));
      await sleep(10);
    }
    await sleep(300);
    await send('touchEnd', []);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  };
  return {
    // A tap at `locator`'s element, which must be wholly in view and in front: in its middle,
    // or where it is smaller than a fingertip, beside it where there is room, as a finger
    // aiming at it misses.
    async tap(locator, what) {
      const place = await placeIn(locator);
      if (!place.inView || !place.hit)
        throw new Error(`${what} is ${place.inView ? 'covered' : 'not wholly in view'} (${place.rect})`);
      const small = place.size.some((s) => s < FINGERTIP);
      await this.tapAt((small && (await besideIn(locator, MISS))) || place.at);
    },
    // A tap at `[x, y]` of the visible part of the screen.
    async tapAt([x, y]) {
      await send('touchStart', [{ x, y }]);
      await send('touchEnd', []);
    },
    // One finger from `from` to `to`.
    drag: (from, to) => stroke((t) => [{ x: from[0] + (to[0] - from[0]) * t, y: from[1] + (to[1] - from[1]) * t }]),
    // Two fingers on a line across (x, y), from `from` to `to` pixels apart. Chromium starts a
    // pinch only once the fingers are more than about 125 pixels apart.
    pinch: ([x, y], from, to) => stroke((t) => {
      const d = from + (to - from) * t;
      return [{ x: x - d / 2, y, id: 0 }, { x: x + d / 2, y, id: 1 }];
    }),
  };
}
