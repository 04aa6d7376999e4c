// The same bill as our demo run, made by the peer: the npm packages swissqrbill
// and pdfkit, through their documented public interface only.
//   node peer_bill.cjs file <out.pdf> [embed]   one bill into a file (whole process)
//   node peer_bill.cjs first <out.pdf> [embed]  the same; prints the bill's own time as
//                                              JSON, from after loading the modules until
//                                              the file is written
//   node peer_bill.cjs loop <count> [embed]     bills in memory; prints JSON figures
// "embed" registers Liberation Sans so that the peer embeds its fonts as we do.
"use strict";
const fs = require("node:fs");
const PDFDocument = require("pdfkit");
const { SwissQRBill } = require("swissqrbill/pdf");

const bill = JSON.parse(fs.readFileSync(`${__dirname}/bill.json`, "utf8"));
const fontDir = "/usr/share/fonts/truetype/liberation";

// One A4 page: the invoice block on top, the QR-bill at the bottom.
function makeBill(aEmbed, aSink) {
  const pdf = new PDFDocument({ size: "A4", autoFirstPage: true });
  const options = { language: "DE" };
  let regular = "Helvetica";
  let bold = "Helvetica-Bold";
  if (aEmbed) {
    pdf.registerFont("Liberation Sans", `${fontDir}/LiberationSans-Regular.ttf`);
    pdf.registerFont("Liberation Sans-Bold", `${fontDir}/LiberationSans-Bold.ttf`);
    regular = "Liberation Sans";
    bold = "Liberation Sans-Bold";
    options.fontName = "Liberation Sans";
  }
  const d = bill.data;
  pdf.font(regular).fontSize(10);
  pdf.text(d.creditor.name, 40, 50);
  pdf.text(`${d.creditor.address} ${d.creditor.buildingNumber}`);
  pdf.text(`${d.creditor.zip} ${d.creditor.city}`);
  pdf.font(bold).fontSize(8).text("Rechnungsdaten für QR-Code", 300, 50);
  pdf.font(regular).fontSize(10);
  pdf.text(`Rechnungs-Nummer: ${bill.druckNr}`);
  pdf.text(`vom: ${bill.datum}`);
  pdf.text(`CHF ${bill.betrag}`);
  pdf.font(bold).fontSize(8).text("Zahlbar durch");
  pdf.font(regular).fontSize(10);
  pdf.text(d.debtor.name);
  pdf.text(`${d.debtor.address} ${d.debtor.buildingNumber}`);
  pdf.text(`${d.debtor.zip} ${d.debtor.city}`);
  new SwissQRBill(d, options).attachTo(pdf);
  pdf.pipe(aSink);
  pdf.end();
}

// Collects the PDF in memory; resolves with its size.
function billToMemory(aEmbed) {
  return new Promise((resolve, reject) => {
    const { PassThrough } = require("node:stream");
    const sink = new PassThrough();
    let bytes = 0;
    sink.on("data", (chunk) => (bytes += chunk.length));
    sink.on("end", () => resolve(bytes));
    sink.on("error", reject);
    makeBill(aEmbed, sink);
  });
}

async function loop(aCount, aEmbed) {
  await billToMemory(aEmbed);  // warm: modules loaded, fonts read once
  const wall = [];
  const cpu = [];
  let bytes = 0;
  for (let i = 0; i < aCount; ++i) {
    const t0 = process.hrtime.bigint();
    const c0 = process.cpuUsage();
    bytes = await billToMemory(aEmbed);
    const c1 = process.cpuUsage(c0);
    wall.push(Number(process.hrtime.bigint() - t0) / 1e6);
    cpu.push((c1.user + c1.system) / 1000);
  }
  const median = (a) => {
    const s = [...a].sort((x, y) => x - y);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
  };
  process.stdout.write(JSON.stringify({ wall_ms: median(wall), cpu_ms: median(cpu), bytes }) + "\n");
}

const [mode, arg, embed] = process.argv.slice(2);
if (mode === "file" || mode === "first") {
  const t0 = process.hrtime.bigint();
  const c0 = process.cpuUsage();
  const out = fs.createWriteStream(arg);
  out.on("finish", () => {
    if (mode === "first") {
      const c1 = process.cpuUsage(c0);
      const wall = Number(process.hrtime.bigint() - t0) / 1e6;
      process.stdout.write(JSON.stringify({ wall_ms: wall, cpu_ms: (c1.user + c1.system) / 1000 }) + "\n");
    }
    process.exit(0);
  });
  makeBill(embed === "embed", out);
} else if (mode === "loop") {
  loop(Number(arg) || 50, embed === "embed");
} else {
  process.stderr.write("usage: peer_bill.cjs file|first <out.pdf> [embed] | loop <count> [embed]\n");
  process.exit(2);
}
