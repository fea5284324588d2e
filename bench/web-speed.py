#!/usr/bin/python3
"""Encrypt and Decrypt of a large message in the page, in headless Chromium, against
quillmere-cli on the same text: a benchmark, never run by the tests.

/usr/bin/python3 bench/web-speed.py PAGE QUILLMERE_CLI [RUNS]

For each size (1 and 4 MiB of UTF-8 text, Chinese and ASCII mixed, in lines) it prints the median
over RUNS of: the time from the button's click until the result is in its area and drawn; the
longest task that held the page's main thread meanwhile (the page cannot take input while one
runs); and quillmere-cli's wall time, process start included, on the same text and key.
"""

import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

page_path, cli_path = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
KEY = "580"
LINE = "今晚七点，老地方见。Meet me at noon by the old bridge.\n"
MIB = 1 << 20

# Clicks a button, then waits until the target area holds a result and two frames have been
# drawn after it; answers the elapsed time and the longest task seen on the main thread.
TIMED_CLICK = """
const [button, target, done] = arguments;
const area = document.getElementById(target);
let longest = 0;
const observer = new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
});
observer.observe({ type: 'longtask' });
const start = performance.now();
document.getElementById(button).click();
const poll = () => {
  if (area.value === '') return requestAnimationFrame(poll);
  requestAnimationFrame(() => requestAnimationFrame(() => {
    const elapsed = performance.now() - start;
    setTimeout(() => {
      for (const entry of observer.takeRecords()) longest = Math.max(longest, entry.duration);
      observer.disconnect();
      done([elapsed, longest]);
    }, 100);
  }));
};
requestAnimationFrame(poll);
"""


def start_browser(user_data_dir):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless", "--no-sandbox", "--disable-gpu",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--no-first-run", "--window-size=800,700",
                     f"--user-data-dir={user_data_dir}"]:
        options.add_argument(argument)
    browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    browser.set_script_timeout(120)
    return browser


def page_times(browser, message):
    """Medians of (encrypt ms, its longest task ms, decrypt ms, its longest task ms)."""
    samples = []
    for _ in range(runs):
        browser.get(pathlib.Path(page_path).resolve().as_uri())
        browser.execute_script("document.getElementById('Memo_B').value = arguments[0]", message)
        encrypt = browser.execute_async_script(TIMED_CLICK, "Button2", "Memo_A")
        browser.execute_script("document.getElementById('Memo_B').value = ''")
        decrypt = browser.execute_async_script(TIMED_CLICK, "Button1", "Memo_B")
        samples.append(encrypt + decrypt)
    return [statistics.median(column) for column in zip(*samples)]


def cli_times(message_file, hex_file):
    """Medians of quillmere-cli's encrypt and decrypt wall times in ms."""
    environment = {**os.environ, "QUILLMERE_KEY": KEY}
    samples = []
    for _ in range(runs):
        times = []
        for command, source, target in [("encrypt", message_file, hex_file),
                                        ("decrypt", hex_file, os.devnull)]:
            with open(target, "wb") as output:
                start = time.perf_counter()
                subprocess.run([cli_path, command, source], stdout=output, env=environment,
                               check=True)
                times.append(1000 * (time.perf_counter() - start))
        samples.append(times)
    return [statistics.median(column) for column in zip(*samples)]


def main():
    print(f"{'text':>6} | {'page encrypt':>12} {'longest task':>12} | {'page decrypt':>12} "
          f"{'longest task':>12} | {'cli encrypt':>11} {'cli decrypt':>11}")
    with tempfile.TemporaryDirectory(prefix="quillmere-web-speed-") as work:
        browser = start_browser(os.path.join(work, "profile"))
        try:
            for mib in (1, 4):
                data = (LINE * (mib * MIB // len(LINE.encode()) + 1)).encode()[:mib * MIB]
                message = data.decode(errors="ignore")
                message_file = os.path.join(work, "message.txt")
                hex_file = os.path.join(work, "message.hex")
                pathlib.Path(message_file).write_text(message)
                page = page_times(browser, message)
                cli = cli_times(message_file, hex_file)
                print(f"{mib:>2} MiB | {page[0]:>9.0f} ms {page[1]:>9.0f} ms | {page[2]:>9.0f} ms "
                      f"{page[3]:>9.0f} ms | {cli[0]:>8.0f} ms {cli[1]:>8.0f} ms")
        finally:
            browser.quit()


main()
