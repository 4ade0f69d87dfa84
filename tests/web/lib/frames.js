// A user's hand on a window's frame and scroll bars.
import { formNamed, settle } from './harness.js';

// Drags the window's bottom-right corner until the frame is `width` x `height`.
export async function dragFrameTo(page, form, width, height) {
  const frame = formNamed(page, form);
  const size = () => frame.evaluate((w) => [w.offsetWidth, w.offsetHeight]);
  const [w0, h0] = await size();
  // The frame's pixels on the screen, where the page fits its desktop to a small one.
  const k = (await frame.boundingBox()).width / w0;
  const grip = await frame.locator('.grip[data-edges=se]').first().boundingBox();
  const x = grip.x + grip.width - 1, y = grip.y + grip.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + (width - w0) * k, y + (height - h0) * k, { steps: 4 });
  await page.mouse.up();
  await settle(page);
  const reached = await size();
  if (reached[0] !== width || reached[1] !== height)
    throw new Error(`the frame is ${reached.join(' x ')}, not ${width} x ${height}`);
}

// Moves the scroll bar (`h` or `v`) to `target` as a user would: the thumb dragged near it,
// then the arrows step the rest.
export async function scrollTo(page, form, direction, target) {
  const bar = formNamed(page, form).locator(`.scrollbar.${direction}`);
  const now = async () => Number(await bar.getAttribute('aria-valuenow'));
  if ((await now()) === target)
    return;
  if (await bar.isHidden())
    throw new Error(`no ${direction} scroll bar to move to ${target}`);
  const max = Number(await bar.getAttribute('aria-valuemax'));
  const track = await bar.locator('.track').boundingBox();
  const thumb = await bar.locator('.thumb').boundingBox();
  const along = direction === 'h' ? 'width' : 'height';
  const by = Math.round((target - (await now())) * (track[along] - thumb[along]) / max);
  const x = thumb.x + thumb.width / 2, y = thumb.y + thumb.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(direction === 'h' ? x + by : x, direction === 'h' ? y : y + by, { steps: 4 });
  await page.mouse.up();
  for (let i = 0; i < 20 && (await now()) !== target; ++i)
    await bar.locator((await now()) < target ? '.inc' : '.dec').click();
  await settle(page);
  if ((await now()) !== target)
    throw new Error(`the ${direction} scroll bar stops at ${await now()}, not ${target}`);
}
