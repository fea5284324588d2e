#!/usr/bin/python3
"""The real page in headless Chromium, as a partner on a phone uses it.

Types a message and a key, presses the page's buttons and reads its areas and its status line:
the hex equals quillmere-cli's for the same message and key, Decrypt gives the message back, a
wrong key is named in the status line, the copy, paste and clear buttons do their job, nothing is
stored, the page fits 360 pixels without sideways scrolling, the browser's own log shows no
request beyond the page's own file, and the page's policy blocks any connection it might try. The
same page served by a web server enciphers and deciphers too.

/usr/bin/python3 tests/web/page-test.py PAGE QUILLMERE_CLI [SCREENSHOT_DIR]
With SCREENSHOT_DIR, also writes page-phone.png (360 x 640) and page-desktop.png there.
"""

import functools
import http.server
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

PHONE = {"width": 360, "height": 640, "pixelRatio": 1}
DESKTOP = {"width": 720, "height": 540, "deviceScaleFactor": 1, "mobile": False}
# The schemes of everything the page may load: itself, its data: pictures and its blob: worker.
OWN_SCHEMES = ("file:", "data:", "blob:")

page_path, cli_path = sys.argv[1], sys.argv[2]
screenshot_dir = pathlib.Path(sys.argv[3]) if len(sys.argv) > 3 else None
if screenshot_dir:
    screenshot_dir.mkdir(parents=True, exist_ok=True)
page_address = pathlib.Path(page_path).resolve().as_uri()

passed = 0
failed = 0


def check(name, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print(f"FAILED {name}: {detail}")


def cli(command, text, key):
    run = subprocess.run([cli_path, command], input=text.encode(), capture_output=True,
                         env={**os.environ, "QUILLMERE_KEY": key}, check=True)
    return run.stdout.decode()


def cli_encrypt(message, key):
    """quillmere-cli's hex, without the line break it ends its output with."""
    return cli("encrypt", message, key).rstrip("\n")


def start_browser(user_data_dir, phone):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless", "--no-sandbox", "--disable-gpu",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--no-first-run", f"--user-data-dir={user_data_dir}"]:
        options.add_argument(argument)
    if phone:
        options.add_experimental_option("mobileEmulation", {"deviceMetrics": PHONE})
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    if not phone:
        browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", DESKTOP)
    return browser


class Page:
    """The page's controls, found by the window's names for them."""

    def __init__(self, browser):
        self.browser = browser

    def control(self, name):
        return self.browser.find_element("id", name)

    def value(self, name):
        return self.browser.execute_script(f"return document.getElementById('{name}').value")

    def set_value(self, name, text):
        self.browser.execute_script(f"document.getElementById('{name}').value = arguments[0]", text)

    def status(self):
        return self.control("StatusBar1").text

    def type_into(self, name, text):
        field = self.control(name)
        field.clear()
        field.send_keys(text)

    def press(self, name):
        self.control(name).click()

    def press_and_wait(self, name, changed):
        """Presses a button whose work ends in the worker and waits until changed() holds."""
        self.press(name)
        WebDriverWait(self.browser, 20).until(lambda _: changed())


def check_round_trip(page, name, message, key, typed):
    if typed:
        page.type_into("Memo_B", message)
    else:
        page.set_value("Memo_B", message)
    page.type_into("Edit_Pass", key)
    page.press("Button8")
    page.press_and_wait("Button2", lambda: page.value("Memo_A") != "")
    hex_text = page.value("Memo_A")
    expected = cli_encrypt(message, key)
    check(f"{name}: hex as quillmere-cli's", hex_text == expected, f"{hex_text} != {expected}")
    page.press("Button9")
    check(f"{name}: 清空 empties the message area", page.value("Memo_B") == "")
    page.press_and_wait("Button1", lambda: page.value("Memo_B") != "")
    # The message as quillmere-cli gives it back: characters the code page lacks come back as
    # their look-alikes.
    expected = cli("decrypt", expected, key)
    check(f"{name}: decrypt gives the message back", page.value("Memo_B") == expected,
          f"{page.value('Memo_B')!r} != {expected!r}")
    check(f"{name}: nothing to say", page.status() == "", page.status())


def check_actions(page):
    check_round_trip(page, "typed Chinese, ¥£², U+2E81, a line break",
                     "今晚七点，老地方见。\n¥£² ⺁ ok", "会议 580", typed=True)
    # ChromeDriver types only characters of the Basic Multilingual Plane.
    check_round_trip(page, "an emoji", "see you 😀 tonight", "580", typed=False)

    message = page.value("Memo_B")
    page.type_into("Edit_Pass", "wrong key")
    page.press_and_wait("Button1", lambda: page.status() != "")
    check("wrong key: the verdict's sentence in the status line", page.status() != "")
    check("wrong key: the message area shows what the text deciphers to",
          page.value("Memo_B") not in ("", message))

    page.control("Edit_Pass").clear()
    cipher = page.value("Memo_A")
    sentence = page.status()
    # The key is judged in the worker, as every text is.
    page.press_and_wait("Button2", lambda: page.status() != sentence)
    check("empty key: said in the status line", page.status() == "密匙密码不能为空.", page.status())
    check("empty key: the cipher area stays", page.value("Memo_A") == cipher)

    # The clipboard stands in for the system's: it records what is copied and answers a paste
    # as told.
    page.browser.execute_script("""
        window.copied = [];
        navigator.clipboard.writeText = async (text) => { copied.push(text); };
        navigator.clipboard.readText = async () => {
            if (window.clipboardText === undefined) throw new DOMException('', 'NotAllowedError');
            return window.clipboardText;
        };""")
    copies = [("Button6", "Memo_A", "加密信息复制成功."), ("Button7", "Memo_B", "明文信息复制成功.")]
    for button, area, confirmation in copies:
        page.press_and_wait(button, lambda: page.status() == confirmation)
        copied = page.browser.execute_script("return copied.pop()")
        check(f"{button} copies {area}", copied == page.value(area), f"{copied!r}")

    page.browser.execute_script("window.clipboardText = 'ABC'")
    page.press_and_wait("Button5", lambda: page.value("Memo_A") == "ABC")
    check("粘贴 puts the clipboard's text into the cipher area", page.value("Memo_A") == "ABC")
    message = "⺁ 😀 ¥£² 今晚\n七点"
    page.browser.execute_script("window.clipboardText = arguments[0]", cli_encrypt(message, "580"))
    page.type_into("Edit_Pass", "580")
    page.press("Button9")
    page.press_and_wait("Button5", lambda: page.value("Memo_A") != "ABC")
    page.press_and_wait("Button1", lambda: page.value("Memo_B") != "")
    expected = cli("decrypt", cli_encrypt(message, "580"), "580")
    check("quillmere-cli's hex, pasted, deciphers in the page", page.value("Memo_B") == expected,
          f"{page.value('Memo_B')!r} != {expected!r}")
    page.browser.execute_script("window.clipboardText = undefined")
    page.press_and_wait("Button10", lambda: page.browser.execute_script(
        "return document.activeElement.id") == "Memo_B")
    selected = page.browser.execute_script(
        "const area = document.activeElement;"
        "return [area.selectionStart, area.selectionEnd, area.value.length]")
    check("粘贴 refused: the message area has the focus, its text selected",
          selected[0] == 0 and selected[1] == selected[2] > 0, f"{selected}")
    page.press("Button8")
    check("清空 empties the cipher area", page.value("Memo_A") == "")
    check_long_text(page)


def check_long_text(page):
    """A text too long for a browser to lay out quickly is held whole and shown by its start."""
    message = "今晚七点，老地方见。Meet me at noon.\n" * 12000
    page.set_value("Memo_B", message)
    page.type_into("Edit_Pass", "580")
    page.press("Button8")
    page.press_and_wait("Button2", lambda: page.value("Memo_A") != "")
    shown = page.value("Memo_A")
    hex_text = cli_encrypt(message, "580")
    check("long cipher text: its area shows its start, read-only",
          hex_text.startswith(shown.split("\n")[0]) and len(shown) < len(hex_text) and
          page.control("Memo_A").get_attribute("readonly") is not None, f"{len(shown)} shown")
    page.press_and_wait("Button6", lambda: page.status() == "加密信息复制成功.")
    copied = page.browser.execute_script("return copied.pop()")
    check("long cipher text: 复制 copies all of it", copied == hex_text,
          f"{len(copied)} of {len(hex_text)} digits")
    page.press("Button9")
    page.press_and_wait("Button1", lambda: page.value("Memo_B") != "")
    page.press_and_wait("Button7", lambda: page.status() == "明文信息复制成功.")
    copied = page.browser.execute_script("return copied.pop()")
    check("long message: deciphered whole", copied == message,
          f"{len(copied)} of {len(message)} characters")
    page.press("Button8")
    check("清空 lets a long text go", page.value("Memo_A") == "" and
          page.control("Memo_A").get_attribute("readonly") is None)


def check_page_keeps_to_itself(page):
    browser = page.browser
    # The browser's own pages (its new-tab page, before the page was opened) are not the page's.
    events = [json.loads(entry["message"])["message"] for entry in browser.get_log("performance")]
    addresses = [event["params"]["request"]["url"] for event in events
                 if event["method"] == "Network.requestWillBeSent" and
                 not event["params"].get("documentURL", "").startswith("chrome:")]
    check("the browser's log shows the page's own file loaded", page_address in addresses,
          f"{addresses}")
    foreign = [address for address in addresses if not address.startswith(OWN_SCHEMES)]
    check("the browser's log shows no network request", not foreign, f"{foreign}")

    stored = browser.execute_script(
        "return [document.cookie, localStorage.length, sessionStorage.length]")
    check("nothing stored", stored == ["", 0, 0], f"{stored}")
    key = page.control("Edit_Pass")
    check("the key field is masked and kept from autofill",
          key.get_attribute("type") == "password" and
          key.get_attribute("autocomplete") == "new-password", key.get_attribute("outerHTML"))

    blocked = browser.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const violations = [];
        document.addEventListener('securitypolicyviolation',
                                  (event) => violations.push(event.effectiveDirective));
        const image = new Image();
        image.src = 'http://127.0.0.1:9/pixel.png';
        fetch('http://127.0.0.1:9/').then(() => 'fetched', (failure) => failure.name)
            .then((fetched) => setTimeout(() => done([fetched, violations.sort()]), 200));""")
    check("the page's policy blocks connections and foreign pictures",
          blocked == ["TypeError", ["connect-src", "img-src"]], f"{blocked}")


def check_fits(page, name):
    widths = page.browser.execute_script(
        "return [document.documentElement.scrollWidth, window.innerWidth]")
    check(f"{name}: no sideways scrolling", widths[0] <= widths[1], f"{widths}")


def screenshot(page, name):
    # Pressed by script, so that no pointer is left over a button to draw it highlighted.
    page.set_value("Memo_B", "今晚七点，老地方见。")
    page.set_value("Memo_A", "")
    page.browser.execute_script("document.getElementById('Button2').click()")
    WebDriverWait(page.browser, 20).until(lambda _: page.value("Memo_A") != "")
    page.browser.save_screenshot(str(screenshot_dir / name))


def run_served():
    """The same page from a web server: one round trip."""
    class QuietHandler(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *_):
            pass

    directory = pathlib.Path(page_path).resolve().parent
    handler = functools.partial(QuietHandler, directory=str(directory))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    address = f"http://127.0.0.1:{server.server_address[1]}/{pathlib.Path(page_path).name}"
    with tempfile.TemporaryDirectory(prefix="quillmere-chromium-") as user_data_dir:
        browser = start_browser(user_data_dir, phone=True)
        try:
            browser.get(address)
            check_round_trip(Page(browser), "served by a web server", "今晚 ⺁ 😀", "580",
                             typed=False)
        finally:
            browser.quit()
            server.shutdown()


def run(phone):
    with tempfile.TemporaryDirectory(prefix="quillmere-chromium-") as user_data_dir:
        browser = start_browser(user_data_dir, phone)
        try:
            browser.get(page_address)
            page = Page(browser)
            if phone:
                check_fits(page, "360 pixels")
                check_actions(page)
                check_fits(page, "360 pixels, texts filled in")
                check_page_keeps_to_itself(page)
                if screenshot_dir:
                    browser.refresh()
                    screenshot(page, "page-phone.png")
            elif screenshot_dir:
                screenshot(page, "page-desktop.png")
        finally:
            browser.quit()


run(phone=True)
run(phone=False)
run_served()
print(f"Page in Chromium: {passed} passed, {failed} failed")
sys.exit(0 if failed == 0 else 1)
