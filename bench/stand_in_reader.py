#!/usr/bin/python3
# A stand-in for a screen reader, for the window figures with the accessibility bridge on: it
# listens on the AT-SPI bus to the events a reader listens to and, as a reader does, asks for
# the line at the caret and its extents after each caret move, and for the name and role of
# what gets the focus. Needs python3-pyatspi (Debian's /usr/bin/python3) and a running bus.
import pyatspi

EVENTS = [
    "object:text-caret-moved", "object:text-selection-changed", "object:text-changed", "focus:",
    "object:state-changed", "object:children-changed", "object:active-descendant-changed",
    "object:selection-changed", "object:row-inserted", "object:model-changed",
]


def on_event(event):
    try:
        source = event.source
        if event.type.startswith("object:text-caret-moved"):
            text = source.queryText()
            text.getTextAtOffset(event.detail1, pyatspi.TEXT_BOUNDARY_LINE_START)
            text.getCharacterExtents(event.detail1, pyatspi.DESKTOP_COORDS)
        elif event.type.startswith(("focus", "object:state-changed:focused")):
            source.name
            source.getRoleName()
        elif event.type.startswith("object:active-descendant-changed") and event.any_data:
            event.any_data.name
    except Exception:
        # An object gone meanwhile: a reader goes on with the next event.
        pass


for kind in EVENTS:
    pyatspi.Registry.registerEventListener(on_event, kind)
print("listening", flush=True)
pyatspi.Registry.start()
