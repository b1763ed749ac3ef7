"""The contrast of two colours as the content checks judge text on its ground:
relative luminance of sRGB and the ratio (L1 + 0.05) / (L2 + 0.05), 1 to 21."""


def luminance(rgb):
    """The relative luminance of an (r, g, b[, a]) colour of 0..255 channels."""
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """The contrast ratio of two colours, whichever is lighter."""
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)
