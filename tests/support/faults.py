"""Ways to spoil a reply body, so clients can be tested against misbehaving services."""

START_MARKER = b'"dst":"'
END_MARKER = b'"}]}'


def enlarge(body, size):
    """Pads the translation of a reply until the body is `size` bytes: the translation is
    repeated, separated by spaces, and dots fill the rest. Other bodies stay as they are."""
    start = body.find(START_MARKER)
    end = body.find(END_MARKER, start)
    missing = size - len(body)
    if start < 0 or end < 0 or missing <= 0:
        return body
    unit = b" " + body[start + len(START_MARKER):end]
    filler = unit * (missing // len(unit)) + b"." * (missing % len(unit))
    return body[:end] + filler + body[end:]


def insert_zero_byte(body, offset):
    """The body with one zero byte before body[offset]; an offset past the end appends it."""
    return body[:offset] + b"\0" + body[offset:]


def split_into_pieces(body, count):
    """At most `count` non-empty pieces of nearly equal length that join to the body."""
    count = max(1, min(count, len(body)))
    bounds = [len(body) * k // count for k in range(count + 1)]
    return [body[a:b] for a, b in zip(bounds, bounds[1:]) if b > a]
