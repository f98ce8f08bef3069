#!/usr/bin/env python3
"""Writes a one-page PDF with a signature field whose signature dictionary
names the handler "TVRL:Veltrum" (its "Contents" hold no real signature), for
runs of `vlhost properties` that need only a field to validate.

usage: write_signed_form_pdf.py OUT.pdf
"""
import sys


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >>",
        b"<< /FT /Sig /T (Signature1) /Type /Annot /Subtype /Widget /Rect [10 10 110 60] /P 3 0 R /V 5 0 R >>",
        b"<< /Type /Sig /Filter /TVRL:Veltrum /SubFilter /adbe.pkcs7.detached /ByteRange [0 0 0 0]"
        b" /Contents <3000> /Reason (Test) /M (D:20240715093000+09'00') >>",
    ]
    out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
