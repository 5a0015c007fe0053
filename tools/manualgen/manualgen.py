#!/usr/bin/python3
"""Lays out the user manual as PDF with WeasyPrint.

    manualgen.py --css STYLE.css --html OUT.html --pdf OUT.pdf CHAPTER.html...

The chapters are HTML fragments, joined in the order given. Every h1 and h2
needs an id. From them this script numbers the chapters (h1) and sections
(h2), fills in the table of contents (<nav id="inhaltsverzeichnis"></nav>)
and writes the text of every reference <a class="verweis" href="#id"></a>
("Kapitel 4" or "Kapitel 4.2"). WeasyPrint makes the PDF's outline from the
headings and links from the references; the contents' page numbers come from
the style sheet. An h1 of class "ohne-nummer" gets no number and no line in
the contents. The joined HTML is kept beside the PDF for the document tests.

Stops with an error on a heading without id, a doubled id, a link to a
missing id, any WeasyPrint warning, and any resource that is not a local file:
the manual is built offline.
"""

import argparse
import html
import logging
import pathlib
import re
import sys

TOC_PLACEHOLDER = '<nav id="inhaltsverzeichnis"></nav>'
HEADING = re.compile(r"<h([12])([^>]*)>(.*?)</h\1>", re.S)
ATTRIBUTE = re.compile(r'([a-z-]+)="([^"]*)"')
REFERENCE = re.compile(r'<a class="verweis" href="#([^"]+)"></a>')


class Heading:
    def __init__(self, match):
        self.level = int(match.group(1))
        attributes = dict(ATTRIBUTE.findall(match.group(2)))
        self.anchor = attributes.get("id")
        self.numbered = "ohne-nummer" not in attributes.get("class", "").split()
        self.attributes = match.group(2)
        self.inner = match.group(3)
        self.text = html.unescape(" ".join(re.sub(r"<[^>]+>", "", self.inner).split()))
        self.number = ""


def number_headings(body, errors):
    """Puts the numbers in front of the headings; returns the new body and the headings."""
    headings = []
    chapter = section = 0

    def numbered(match):
        nonlocal chapter, section
        heading = Heading(match)
        if not heading.anchor:
            errors.append(f"h{heading.level} without id: {heading.text}")
        if heading.numbered:
            if heading.level == 1:
                chapter, section = chapter + 1, 0
                heading.number = str(chapter)
            else:
                section += 1
                heading.number = f"{chapter}.{section}"
        headings.append(heading)
        prefix = f'<span class="nummer">{heading.number}</span> ' if heading.number else ""
        return f"<h{heading.level}{heading.attributes}>{prefix}{heading.inner}</h{heading.level}>"

    return HEADING.sub(numbered, body), headings


def check_anchors(body, errors):
    seen = set()
    for anchor in re.findall(r'\sid="([^"]+)"', body):
        if anchor in seen:
            errors.append(f"id used twice: {anchor}")
        seen.add(anchor)
    for target in re.findall(r'href="#([^"]+)"', body):
        if target not in seen:
            errors.append(f"link to a missing id: #{target}")


def fill_references(body, headings, errors):
    numbers = {h.anchor: h.number for h in headings if h.number}

    def text(match):
        number = numbers.get(match.group(1))
        if number is None:
            errors.append(f"reference to an unnumbered heading: #{match.group(1)}")
            number = "?"
        return f'<a class="verweis" href="#{match.group(1)}">Kapitel {number}</a>'

    return REFERENCE.sub(text, body)


def contents(headings):
    lines = ['<nav id="inhaltsverzeichnis">', "<ul>"]
    for h in headings:
        if h.number:
            lines.append(
                f'<li class="ebene{h.level}"><a href="#{h.anchor}">'
                f'<span class="nummer">{h.number}</span> {html.escape(h.text)}</a></li>'
            )
    lines += ["</ul>", "</nav>"]
    return "\n".join(lines)


def document(title, body):
    return (
        '<!DOCTYPE html>\n<html lang="de">\n<head>\n<meta charset="utf-8">\n'
        f"<title>{html.escape(title)}</title>\n</head>\n<body>\n{body}</body>\n</html>\n"
    )


def assemble(chapters, title):
    body = "".join(pathlib.Path(c).read_text(encoding="utf-8") + "\n" for c in chapters)
    errors = []
    if TOC_PLACEHOLDER not in body:
        errors.append(f"no {TOC_PLACEHOLDER} in the chapters")
    body, headings = number_headings(body, errors)
    check_anchors(body, errors)
    body = fill_references(body, headings, errors)
    if errors:
        sys.exit("manualgen: " + "\nmanualgen: ".join(errors))
    return document(title, body.replace(TOC_PLACEHOLDER, contents(headings)))


class Collector(logging.Handler):
    def __init__(self):
        super().__init__(logging.WARNING)
        self.messages = []

    def emit(self, record):
        self.messages.append(record.getMessage())


def render(page, base, css, output):
    import weasyprint

    def local_files_only(url):
        if not url.startswith("file:"):
            raise ValueError(f"not a local file: {url}")
        return weasyprint.default_url_fetcher(url)

    collector = Collector()
    logging.getLogger("weasyprint").addHandler(collector)
    rendered = weasyprint.HTML(string=page, base_url=base.as_uri() + "/", url_fetcher=local_files_only).render(
        stylesheets=[weasyprint.CSS(filename=css)], presentational_hints=True
    )
    if collector.messages:
        sys.exit("manualgen: " + "\nmanualgen: ".join(collector.messages))
    rendered.write_pdf(output)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--css", required=True)
    parser.add_argument("--html", required=True)
    parser.add_argument("--pdf", required=True)
    parser.add_argument("--title", default="Tolvanix 3.4 – Handbuch")
    parser.add_argument("chapters", nargs="+")
    args = parser.parse_args()

    page = assemble(args.chapters, args.title)
    pathlib.Path(args.html).write_text(page, encoding="utf-8")
    # Relative paths in the chapters (the logo) start from their folder.
    render(page, pathlib.Path(args.chapters[0]).resolve().parent, args.css, args.pdf)


if __name__ == "__main__":
    main()
