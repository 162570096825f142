SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

DELIMITER $$

-- Sales orders ------------------------------------------------------------

-- The quantity of a sales-order line delivered so far: the invoice lines
-- drawn from it (NOPO, ItemPO) of invoices not cancelled, in the order
-- line's unit (the invoice line takes the order line's unit).
CREATE OR REPLACE FUNCTION pes_SdhTerima(pNoPO VARCHAR(11), pItemPO INT) RETURNS DOUBLE
READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT SUM(IFNULL(d.Jml, 0))
                   FROM tr_jual_d d
                   JOIN tr_jual_m m ON m.TransJual = d.TransJual AND m.NoJual = d.NoJual
                  WHERE d.NOPO = pNoPO AND d.ItemPO = pItemPO AND stk_IsBatal(m.TglBatal) = 0), 0);
END$$

-- Recounts one order line and raises its order's change counter; nothing
-- for an empty order number.
CREATE OR REPLACE PROCEDURE pes_HitungSOBaris(pNoPO VARCHAR(11), pItemPO INT)
MODIFIES SQL DATA
BEGIN
  IF IFNULL(pNoPO, '') <> '' THEN
    UPDATE tr_pojual_d SET SdhTerima = pes_SdhTerima(NoPO, ItemPO) WHERE NoPO = pNoPO AND ItemPO = pItemPO;
    UPDATE tr_pojual_m SET Updater = IFNULL(Updater, 0) + 1 WHERE NoPO = pNoPO;
  END IF;
END$$

-- Every line of a sales order: the quantity delivered by invoices; then the
-- order's change counter. The invoice lines keep the same figures by their
-- own triggers, so a script that calls this for one order of several (or not
-- at all) leaves no order behind.
CREATE OR REPLACE PROCEDURE HitungSO(pNoPO VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  UPDATE tr_pojual_d SET SdhTerima = pes_SdhTerima(NoPO, ItemPO) WHERE NoPO = pNoPO;
  UPDATE tr_pojual_m SET Updater = IFNULL(Updater, 0) + 1 WHERE NoPO = pNoPO;
END$$

-- The quantity of an item still to deliver on sales orders not cancelled, in
-- base units (order lines carry their unit's factor), stored as StockPO of
-- the item in the warehouse given (order lines have no warehouse: the figure
-- is the branch's) and returned.
CREATE OR REPLACE FUNCTION HitungSOByBarang(pKodeBrg VARCHAR(20), pKodeGd VARCHAR(5)) RETURNS DOUBLE
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vSisa DOUBLE DEFAULT 0;
  SELECT IFNULL(SUM(GREATEST(IFNULL(d.Jml, 0) - IFNULL(d.SdhTerima, 0), 0) * stk_Konv(d.Konv)), 0) INTO vSisa
    FROM tr_pojual_d d
    JOIN tr_pojual_m m ON m.NoPO = d.NoPO
   WHERE d.KodeBrg = pKodeBrg AND stk_IsBatal(m.TglBatal) = 0;
  SET vSisa = ROUND(vSisa, 4);
  IF IFNULL(pKodeBrg, '') <> '' AND IFNULL(pKodeGd, '') <> '' THEN
    INSERT INTO tm_stockbrg (KodeBrg, KodeGd, StockPO) VALUES (pKodeBrg, pKodeGd, vSisa)
      ON DUPLICATE KEY UPDATE StockPO = vSisa;
  END IF;
  RETURN vSisa;
END$$

-- Purchase orders ---------------------------------------------------------

-- The base-unit quantity of a purchase-order line received so far: the
-- purchase lines drawn from it (NoPO, ItemPO) of purchases not cancelled,
-- each Jml x Konv (purchases may buy in larger units).
CREATE OR REPLACE FUNCTION pes_DiterimaPO(pNoPO VARCHAR(11), pItemPO INT) RETURNS DOUBLE
READS SQL DATA
BEGIN
  RETURN ROUND(IFNULL((SELECT SUM(IFNULL(d.Jml, 0) * stk_Konv(d.Konv))
                         FROM tr_beli_d d
                         JOIN tr_beli_m m ON m.TransBeli = d.TransBeli AND m.NoBeli = d.NoBeli
                        WHERE d.NoPO = pNoPO AND d.ItemPO = pItemPO AND stk_IsBatal(m.TglBatal) = 0), 0), 4);
END$$

-- One order line's received and remaining quantities (the line's own
-- triggers compute them; the order's totals follow from its line trigger).
CREATE OR REPLACE PROCEDURE pes_HitungPOBaris(pNoPO VARCHAR(11), pItemPO INT)
MODIFIES SQL DATA
BEGIN
  IF IFNULL(pNoPO, '') <> '' THEN
    UPDATE tr_pobeli_d SET Diterima = pes_DiterimaPO(NoPO, ItemPO),
                           SisaPO = ROUND(IFNULL(Jml, 0) * stk_Konv(Konv), 4) - pes_DiterimaPO(NoPO, ItemPO)
     WHERE NoPO = pNoPO AND ItemPO = pItemPO;
  END IF;
END$$

-- An order's totals: ordered, received, remaining (lines received beyond
-- their quantity count 0) and finished ("Ya" when it has lines and nothing
-- remains).
CREATE OR REPLACE PROCEDURE pes_HitungPOHeader(pNoPO VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vBaris INT DEFAULT 0;
  DECLARE vDipesan DOUBLE DEFAULT 0;
  DECLARE vDiterima DOUBLE DEFAULT 0;
  DECLARE vSisa DOUBLE DEFAULT 0;
  IF IFNULL(pNoPO, '') <> '' THEN
    SELECT COUNT(*), IFNULL(SUM(IFNULL(Jml, 0) * stk_Konv(Konv)), 0), IFNULL(SUM(IFNULL(Diterima, 0)), 0),
           IFNULL(SUM(GREATEST(IFNULL(SisaPO, 0), 0)), 0)
      INTO vBaris, vDipesan, vDiterima, vSisa
      FROM tr_pobeli_d WHERE NoPO = pNoPO;
    UPDATE tr_pobeli_m
       SET TotalPODipesan = ROUND(vDipesan, 4), TotalPODiterima = ROUND(vDiterima, 4), SisaPO = ROUND(vSisa, 4),
           POSelesai = IF(vBaris > 0 AND ROUND(vSisa, 4) <= 0, 'Ya', 'Tidak')
     WHERE NoPO = pNoPO;
  END IF;
END$$

-- Returned quantities -------------------------------------------------------

-- The quantity returned of an invoice line (tr_jual_d), a purchase line
-- (tr_beli_d) and a kit-sale line (tr_jualrakitan_d): the return lines
-- naming it whose return is not cancelled, in the source line's unit.
CREATE OR REPLACE FUNCTION pes_DireturJual(pNoJual VARCHAR(11), pItemJual INT) RETURNS DECIMAL(19,4)
READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT SUM(IFNULL(d.Jml, 0))
                   FROM tr_retjual_d d
                   JOIN tr_retjual_m m ON m.NoRetJ = d.NoRetJ
                  WHERE d.NoJual = pNoJual AND d.ItemJual = pItemJual AND stk_IsBatal(m.TglBatal) = 0), 0);
END$$

CREATE OR REPLACE FUNCTION pes_DireturBeli(pNoBeli VARCHAR(11), pItemBeli INT) RETURNS DOUBLE
READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT SUM(IFNULL(d.Jml, 0))
                   FROM tr_retbeli_d d
                   JOIN tr_retbeli_m m ON m.NoRetB = d.NoRetB
                  WHERE d.NoBeli = pNoBeli AND d.ItemBeli = pItemBeli AND stk_IsBatal(m.TglBatal) = 0), 0);
END$$

CREATE OR REPLACE FUNCTION pes_DireturRakitan(pTransJual VARCHAR(2), pNoJual VARCHAR(11), pItemJual INT) RETURNS DOUBLE
READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT SUM(IFNULL(d.Jml, 0))
                   FROM tr_retjualrakitan_d d
                   JOIN tr_retjualrakitan_m m ON m.TransRetJ = d.TransRetJ AND m.NoRetJ = d.NoRetJ
                  WHERE d.NoJual = pNoJual AND d.ItemJual = pItemJual
                    AND (IFNULL(d.TransJual, '') = '' OR d.TransJual = pTransJual)
                    AND stk_IsBatal(m.TglBatal) = 0), 0);
END$$

DELIMITER ;
