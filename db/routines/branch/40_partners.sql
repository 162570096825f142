SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

DELIMITER $$

-- This branch's divisions: the rows of the shared tm_cabang that name this
-- database and are split ("PecahDivisi" "Ya"). pAda is their number,
-- pDivisi1/2 the Cabang of UrutDivisi 1 and 2 (NULL when missing). The
-- shared database is the one the branch was loaded with (cfg_NamaDatabase).
-- Uses dynamic SQL: callable from procedures, not from functions or
-- triggers. Every recount of a customer reads them, so the statement is
-- run by one EXECUTE IMMEDIATE rather than a prepare, an execute and a
-- deallocate (its text is built first: EXECUTE IMMEDIATE takes no call of
-- a stored function).
CREATE OR REPLACE PROCEDURE mtr_Divisi(OUT pAda INT, OUT pDivisi1 VARCHAR(50), OUT pDivisi2 VARCHAR(50))
READS SQL DATA
BEGIN
  DECLARE vSql VARCHAR(400) DEFAULT CONCAT(
    'SELECT COUNT(*), MAX(IF(UrutDivisi = 1, Cabang, NULL)), MAX(IF(UrutDivisi = 2, Cabang, NULL)) ',
    'INTO @mtr_ada, @mtr_divisi1, @mtr_divisi2 FROM ', cfg_NamaDatabase('shared'),
    '.tm_cabang WHERE DatabaseName = DATABASE() AND PecahDivisi = ''Ya''');
  EXECUTE IMMEDIATE vSql;
  SET pAda = @mtr_ada, pDivisi1 = @mtr_divisi1, pDivisi2 = @mtr_divisi2;
END$$

-- A customer's receivable, from the documents themselves: the one definition
-- behind the customer master's receivable, the partner reports and the
-- receivable caches of tm_customer.
--
-- For each customer, over the wholesale invoices (Nilai less what was paid
-- at the sale), less the returns, less the amounts of customer payments
-- allocated to invoices, each amount times its exchange rate (a rate of 0
-- or none counts 1). Returns and allocations count for the customer of
-- their own document and are classified by the invoice they name:
--   PiutangGalvalum  invoices whose Divisi is "Galvalum" (or none given,
--                    as the sales forms write "Galvalum" for an empty one)
--   PiutangNon       invoices whose Divisi is "Non Galvalum"
--   Piutang          both
--   PiutangDivisi1/2 the "Galvalum" part of the invoices whose DivisiJual is
--                    the branch's division 1 / 2 (mtr_Divisi); all invoices
--                    when the branch has no divisions; both 0 when the
--                    customer's whole receivable (Piutang) is 0.
--
-- pKodeCust  one customer (it always gets a row), or NULL for every customer
--            with documents
-- pSampai    documents dated up to and including this day, or NULL for all
-- pTanpaJenis, pTanpaNo
--            leaves one document out: "Penjualan" an invoice (NoJual),
--            "ReturJual" a return (NoRetJ), "Pembayaran" a payment (NoBayarJ);
--            NULL leaves nothing out
--
-- The result is the session table tmp_piutang, one row per customer,
-- replaced at every call. Writes nothing else, so it may run inside the
-- caller's transaction. A heap table, as tmp_hutang (41_partner_balances):
-- every save that touches a customer refills it.
CREATE OR REPLACE PROCEDURE mtr_HitungPiutang(pKodeCust VARCHAR(10), pSampai DATE,
                                              pTanpaJenis VARCHAR(20), pTanpaNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  CALL mtr_HitungPiutangDari(pKodeCust, pSampai, pTanpaJenis, pTanpaNo, NULL, NULL);
END$$

-- mtr_HitungPiutang over one document alone when pHanyaJenis is given (the
-- kinds as pTanpaJenis, pHanyaNo its number): what that document adds to
-- its customer's caches. Such a part is not cut to 0 by the rule of the
-- divisions (that rule holds for a customer's whole receivable).
CREATE OR REPLACE PROCEDURE mtr_HitungPiutangDari(pKodeCust VARCHAR(10), pSampai DATE,
                                                  pTanpaJenis VARCHAR(20), pTanpaNo VARCHAR(11),
                                                  pHanyaJenis VARCHAR(20), pHanyaNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vAdaDivisi INT DEFAULT 0;
  DECLARE vDivisi1 VARCHAR(50) DEFAULT NULL;
  DECLARE vDivisi2 VARCHAR(50) DEFAULT NULL;
  DECLARE vBatas DATETIME DEFAULT NULL;

  IF (pTanpaJenis IS NOT NULL AND pTanpaJenis NOT IN ('Penjualan', 'ReturJual', 'Pembayaran'))
     OR (pHanyaJenis IS NOT NULL AND pHanyaJenis NOT IN ('Penjualan', 'ReturJual', 'Pembayaran')) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Jenis dokumen piutang tidak dikenal ..!';
  END IF;

  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_piutang (
    KodeCust        VARCHAR(10)   NOT NULL,
    PiutangGalvalum DECIMAL(19,4) NOT NULL DEFAULT 0,
    PiutangNon      DECIMAL(19,4) NOT NULL DEFAULT 0,
    Piutang         DECIMAL(19,4) NOT NULL DEFAULT 0,
    PiutangDivisi1  DECIMAL(19,4) NOT NULL DEFAULT 0,
    PiutangDivisi2  DECIMAL(19,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (KodeCust)
  ) ENGINE=MEMORY DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
  DELETE FROM tmp_piutang;

  CALL mtr_Divisi(vAdaDivisi, vDivisi1, vDivisi2);
  IF pSampai IS NOT NULL THEN
    SET vBatas = pSampai + INTERVAL 1 DAY;
  END IF;

  -- One aggregate per table (invoices, returns, payments), added up per
  -- customer: no union of every row, so a large customer recounts quickly.
  IF pHanyaJenis IS NULL OR pHanyaJenis = 'Penjualan' THEN
    INSERT INTO tmp_piutang (KodeCust, PiutangGalvalum, PiutangNon, PiutangDivisi1, PiutangDivisi2)
    SELECT x.KodeCust,
           SUM(IF(x.Non, 0, x.Nilai)),
           SUM(IF(x.Non, x.Nilai, 0)),
           SUM(IF(NOT x.Non AND (vAdaDivisi = 0 OR x.DivisiJual = vDivisi1), x.Nilai, 0)),
           SUM(IF(NOT x.Non AND (vAdaDivisi = 0 OR x.DivisiJual = vDivisi2), x.Nilai, 0))
    FROM (
      SELECT j.KodeCust,
             IFNULL(j.Divisi = 'Non Galvalum', 0) AS Non,
             j.DivisiJual,
             ROUND((IFNULL(j.Nilai, 0) - IFNULL(j.BayarTunai, 0) - IFNULL(j.BayarCard, 0)
                    - IFNULL(j.BayarVoucher, 0)) * IF(IFNULL(j.ExRate, 0) = 0, 1, j.ExRate), 4) AS Nilai
      FROM tr_jual_m j
      WHERE (pKodeCust IS NULL OR j.KodeCust = pKodeCust)
        AND (vBatas IS NULL OR j.TglJual < vBatas)
        AND NOT (IFNULL(pTanpaJenis = 'Penjualan', 0) AND j.NoJual = pTanpaNo)
        AND (pHanyaJenis IS NULL OR j.NoJual = pHanyaNo)
    ) x
    WHERE IFNULL(x.KodeCust, '') <> ''
    GROUP BY x.KodeCust
    ON DUPLICATE KEY UPDATE PiutangGalvalum = PiutangGalvalum + VALUES(PiutangGalvalum),
                            PiutangNon = PiutangNon + VALUES(PiutangNon),
                            PiutangDivisi1 = PiutangDivisi1 + VALUES(PiutangDivisi1),
                            PiutangDivisi2 = PiutangDivisi2 + VALUES(PiutangDivisi2);
  END IF;

  IF pHanyaJenis IS NULL OR pHanyaJenis = 'ReturJual' THEN
    INSERT INTO tmp_piutang (KodeCust, PiutangGalvalum, PiutangNon, PiutangDivisi1, PiutangDivisi2)
    SELECT x.KodeCust,
           SUM(IF(x.Non, 0, x.Nilai)),
           SUM(IF(x.Non, x.Nilai, 0)),
           SUM(IF(NOT x.Non AND (vAdaDivisi = 0 OR x.DivisiJual = vDivisi1), x.Nilai, 0)),
           SUM(IF(NOT x.Non AND (vAdaDivisi = 0 OR x.DivisiJual = vDivisi2), x.Nilai, 0))
    FROM (
      SELECT r.KodeCust,
             IFNULL(j.Divisi = 'Non Galvalum', 0) AS Non,
             j.DivisiJual,
             -ROUND(IFNULL(r.Nilai, 0) * IF(IFNULL(r.ExRate, 0) = 0, 1, r.ExRate), 4) AS Nilai
      FROM tr_retjual_m r
      LEFT JOIN tr_jual_m j
             ON j.NoJual = r.NoJual AND j.TransJual = IFNULL(NULLIF(r.TRansJual, ''), j.TransJual)
      WHERE (pKodeCust IS NULL OR r.KodeCust = pKodeCust)
        AND (vBatas IS NULL OR r.TglRetJ < vBatas)
        AND NOT (IFNULL(pTanpaJenis = 'ReturJual', 0) AND r.NoRetJ = pTanpaNo)
        AND (pHanyaJenis IS NULL OR r.NoRetJ = pHanyaNo)
    ) x
    WHERE IFNULL(x.KodeCust, '') <> ''
    GROUP BY x.KodeCust
    ON DUPLICATE KEY UPDATE PiutangGalvalum = PiutangGalvalum + VALUES(PiutangGalvalum),
                            PiutangNon = PiutangNon + VALUES(PiutangNon),
                            PiutangDivisi1 = PiutangDivisi1 + VALUES(PiutangDivisi1),
                            PiutangDivisi2 = PiutangDivisi2 + VALUES(PiutangDivisi2);
  END IF;

  IF pHanyaJenis IS NULL OR pHanyaJenis = 'Pembayaran' THEN
    INSERT INTO tmp_piutang (KodeCust, PiutangGalvalum, PiutangNon, PiutangDivisi1, PiutangDivisi2)
    SELECT x.KodeCust,
           SUM(IF(x.Non, 0, x.Nilai)),
           SUM(IF(x.Non, x.Nilai, 0)),
           SUM(IF(NOT x.Non AND (vAdaDivisi = 0 OR x.DivisiJual = vDivisi1), x.Nilai, 0)),
           SUM(IF(NOT x.Non AND (vAdaDivisi = 0 OR x.DivisiJual = vDivisi2), x.Nilai, 0))
    FROM (
      SELECT b.KodeCust,
             IFNULL(j.Divisi = 'Non Galvalum', 0) AS Non,
             j.DivisiJual,
             -ROUND(IFNULL(s.Nilai, 0) * IF(IFNULL(s.ExRate, 0) = 0, 1, s.ExRate), 4) AS Nilai
      FROM tr_bayarjual_m b
      JOIN tr_scrbayarjual s ON s.NoBayarJ = b.NoBayarJ
      LEFT JOIN tr_jual_m j
             ON j.NoJual = s.NoJual AND j.TransJual = IFNULL(NULLIF(s.TransJual, ''), j.TransJual)
      WHERE (pKodeCust IS NULL OR b.KodeCust = pKodeCust)
        AND (vBatas IS NULL OR b.TglBayarJ < vBatas)
        AND NOT (IFNULL(pTanpaJenis = 'Pembayaran', 0) AND b.NoBayarJ = pTanpaNo)
        AND (pHanyaJenis IS NULL OR b.NoBayarJ = pHanyaNo)
    ) x
    WHERE IFNULL(x.KodeCust, '') <> ''
    GROUP BY x.KodeCust
    ON DUPLICATE KEY UPDATE PiutangGalvalum = PiutangGalvalum + VALUES(PiutangGalvalum),
                            PiutangNon = PiutangNon + VALUES(PiutangNon),
                            PiutangDivisi1 = PiutangDivisi1 + VALUES(PiutangDivisi1),
                            PiutangDivisi2 = PiutangDivisi2 + VALUES(PiutangDivisi2);
  END IF;

  IF pKodeCust IS NOT NULL THEN
    INSERT IGNORE INTO tmp_piutang (KodeCust) VALUES (pKodeCust);
  END IF;

  UPDATE tmp_piutang
     SET Piutang = PiutangGalvalum + PiutangNon,
         PiutangDivisi1 = IF(PiutangGalvalum + PiutangNon = 0 AND pHanyaJenis IS NULL, 0, PiutangDivisi1),
         PiutangDivisi2 = IF(PiutangGalvalum + PiutangNon = 0 AND pHanyaJenis IS NULL, 0, PiutangDivisi2);
END$$

DELIMITER ;
