SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Order counters and returned quantities, kept by the database whatever the
-- scripts call: every invoice or purchase line drawn from an order recounts
-- that order line (and the old one when it changes), every return line the
-- source line it names. A document that writes back a counter it loaded
-- gets the current figure instead.

DELIMITER $$

-- Sales orders: delivered quantities.
CREATE OR REPLACE TRIGGER pes_pojual_d_bi BEFORE INSERT ON tr_pojual_d FOR EACH ROW
BEGIN
  SET NEW.SdhTerima = pes_SdhTerima(NEW.NoPO, NEW.ItemPO);
END$$

CREATE OR REPLACE TRIGGER pes_pojual_d_bu BEFORE UPDATE ON tr_pojual_d FOR EACH ROW
BEGIN
  SET NEW.SdhTerima = pes_SdhTerima(NEW.NoPO, NEW.ItemPO);
END$$

CREATE OR REPLACE TRIGGER pes_jual_d_ai AFTER INSERT ON tr_jual_d FOR EACH ROW
BEGIN
  CALL pes_HitungSOBaris(NEW.NOPO, NEW.ItemPO);
END$$

CREATE OR REPLACE TRIGGER pes_jual_d_au AFTER UPDATE ON tr_jual_d FOR EACH ROW
BEGIN
  IF NOT (OLD.NOPO <=> NEW.NOPO AND OLD.ItemPO <=> NEW.ItemPO) THEN
    CALL pes_HitungSOBaris(OLD.NOPO, OLD.ItemPO);
    CALL pes_HitungSOBaris(NEW.NOPO, NEW.ItemPO);
  ELSEIF NOT (OLD.Jml <=> NEW.Jml AND OLD.NoJual <=> NEW.NoJual AND OLD.TransJual <=> NEW.TransJual) THEN
    CALL pes_HitungSOBaris(NEW.NOPO, NEW.ItemPO);
  END IF;
END$$

CREATE OR REPLACE TRIGGER pes_jual_d_ad AFTER DELETE ON tr_jual_d FOR EACH ROW
BEGIN
  CALL pes_HitungSOBaris(OLD.NOPO, OLD.ItemPO);
END$$

-- Purchase orders: received and remaining quantities, order totals.
CREATE OR REPLACE TRIGGER pes_pobeli_d_bi BEFORE INSERT ON tr_pobeli_d FOR EACH ROW
BEGIN
  SET NEW.Diterima = pes_DiterimaPO(NEW.NoPO, NEW.ItemPO);
  SET NEW.SisaPO = ROUND(IFNULL(NEW.Jml, 0) * stk_Konv(NEW.Konv), 4) - NEW.Diterima;
END$$

CREATE OR REPLACE TRIGGER pes_pobeli_d_bu BEFORE UPDATE ON tr_pobeli_d FOR EACH ROW
BEGIN
  SET NEW.Diterima = pes_DiterimaPO(NEW.NoPO, NEW.ItemPO);
  SET NEW.SisaPO = ROUND(IFNULL(NEW.Jml, 0) * stk_Konv(NEW.Konv), 4) - NEW.Diterima;
END$$

CREATE OR REPLACE TRIGGER pes_pobeli_d_ai AFTER INSERT ON tr_pobeli_d FOR EACH ROW
BEGIN
  CALL pes_HitungPOHeader(NEW.NoPO);
END$$

CREATE OR REPLACE TRIGGER pes_pobeli_d_au AFTER UPDATE ON tr_pobeli_d FOR EACH ROW
BEGIN
  IF NOT (OLD.NoPO <=> NEW.NoPO) THEN
    CALL pes_HitungPOHeader(OLD.NoPO);
  END IF;
  CALL pes_HitungPOHeader(NEW.NoPO);
END$$

CREATE OR REPLACE TRIGGER pes_pobeli_d_ad AFTER DELETE ON tr_pobeli_d FOR EACH ROW
BEGIN
  CALL pes_HitungPOHeader(OLD.NoPO);
END$$

CREATE OR REPLACE TRIGGER pes_beli_d_ai AFTER INSERT ON tr_beli_d FOR EACH ROW
BEGIN
  CALL pes_HitungPOBaris(NEW.NoPO, NEW.ItemPO);
END$$

CREATE OR REPLACE TRIGGER pes_beli_d_au AFTER UPDATE ON tr_beli_d FOR EACH ROW
BEGIN
  IF NOT (OLD.NoPO <=> NEW.NoPO AND OLD.ItemPO <=> NEW.ItemPO) THEN
    CALL pes_HitungPOBaris(OLD.NoPO, OLD.ItemPO);
    CALL pes_HitungPOBaris(NEW.NoPO, NEW.ItemPO);
  ELSEIF NOT (OLD.Jml <=> NEW.Jml AND OLD.Konv <=> NEW.Konv AND OLD.NoBeli <=> NEW.NoBeli
              AND OLD.TransBeli <=> NEW.TransBeli) THEN
    CALL pes_HitungPOBaris(NEW.NoPO, NEW.ItemPO);
  END IF;
END$$

CREATE OR REPLACE TRIGGER pes_beli_d_ad AFTER DELETE ON tr_beli_d FOR EACH ROW
BEGIN
  CALL pes_HitungPOBaris(OLD.NoPO, OLD.ItemPO);
END$$

-- Returned quantities: the source line's own save writes back the figure it
-- loaded; the return lines decide.
CREATE OR REPLACE TRIGGER pes_jual_d_bi BEFORE INSERT ON tr_jual_d FOR EACH ROW
BEGIN
  SET NEW.Diretur = pes_DireturJual(NEW.NoJual, NEW.ItemJual);
END$$

CREATE OR REPLACE TRIGGER pes_jual_d_bu BEFORE UPDATE ON tr_jual_d FOR EACH ROW
BEGIN
  SET NEW.Diretur = pes_DireturJual(NEW.NoJual, NEW.ItemJual);
END$$

CREATE OR REPLACE TRIGGER pes_beli_d_bi BEFORE INSERT ON tr_beli_d FOR EACH ROW
BEGIN
  SET NEW.Diretur = pes_DireturBeli(NEW.NoBeli, NEW.ItemBeli);
END$$

CREATE OR REPLACE TRIGGER pes_beli_d_bu BEFORE UPDATE ON tr_beli_d FOR EACH ROW
BEGIN
  SET NEW.Diretur = pes_DireturBeli(NEW.NoBeli, NEW.ItemBeli);
END$$

CREATE OR REPLACE TRIGGER pes_retjual_d_ai AFTER INSERT ON tr_retjual_d FOR EACH ROW
BEGIN
  UPDATE tr_jual_d SET Diretur = pes_DireturJual(NoJual, ItemJual) WHERE NoJual = NEW.NoJual AND ItemJual = NEW.ItemJual;
END$$

CREATE OR REPLACE TRIGGER pes_retjual_d_au AFTER UPDATE ON tr_retjual_d FOR EACH ROW
BEGIN
  IF NOT (OLD.NoJual <=> NEW.NoJual AND OLD.ItemJual <=> NEW.ItemJual) THEN
    UPDATE tr_jual_d SET Diretur = pes_DireturJual(NoJual, ItemJual) WHERE NoJual = OLD.NoJual AND ItemJual = OLD.ItemJual;
  END IF;
  UPDATE tr_jual_d SET Diretur = pes_DireturJual(NoJual, ItemJual) WHERE NoJual = NEW.NoJual AND ItemJual = NEW.ItemJual;
END$$

CREATE OR REPLACE TRIGGER pes_retjual_d_ad AFTER DELETE ON tr_retjual_d FOR EACH ROW
BEGIN
  UPDATE tr_jual_d SET Diretur = pes_DireturJual(NoJual, ItemJual) WHERE NoJual = OLD.NoJual AND ItemJual = OLD.ItemJual;
END$$

CREATE OR REPLACE TRIGGER pes_retbeli_d_ai AFTER INSERT ON tr_retbeli_d FOR EACH ROW
BEGIN
  UPDATE tr_beli_d SET Diretur = pes_DireturBeli(NoBeli, ItemBeli) WHERE NoBeli = NEW.NoBeli AND ItemBeli = NEW.ItemBeli;
END$$

CREATE OR REPLACE TRIGGER pes_retbeli_d_au AFTER UPDATE ON tr_retbeli_d FOR EACH ROW
BEGIN
  IF NOT (OLD.NoBeli <=> NEW.NoBeli AND OLD.ItemBeli <=> NEW.ItemBeli) THEN
    UPDATE tr_beli_d SET Diretur = pes_DireturBeli(NoBeli, ItemBeli) WHERE NoBeli = OLD.NoBeli AND ItemBeli = OLD.ItemBeli;
  END IF;
  UPDATE tr_beli_d SET Diretur = pes_DireturBeli(NoBeli, ItemBeli) WHERE NoBeli = NEW.NoBeli AND ItemBeli = NEW.ItemBeli;
END$$

CREATE OR REPLACE TRIGGER pes_retbeli_d_ad AFTER DELETE ON tr_retbeli_d FOR EACH ROW
BEGIN
  UPDATE tr_beli_d SET Diretur = pes_DireturBeli(NoBeli, ItemBeli) WHERE NoBeli = OLD.NoBeli AND ItemBeli = OLD.ItemBeli;
END$$

CREATE OR REPLACE TRIGGER pes_retjualrakitan_d_ai AFTER INSERT ON tr_retjualrakitan_d FOR EACH ROW
BEGIN
  UPDATE tr_jualrakitan_d SET diretur = pes_DireturRakitan(TransJual, NoJual, ItemJual)
   WHERE NoJual = NEW.NoJual AND ItemJual = NEW.ItemJual;
END$$

CREATE OR REPLACE TRIGGER pes_retjualrakitan_d_au AFTER UPDATE ON tr_retjualrakitan_d FOR EACH ROW
BEGIN
  IF NOT (OLD.NoJual <=> NEW.NoJual AND OLD.ItemJual <=> NEW.ItemJual) THEN
    UPDATE tr_jualrakitan_d SET diretur = pes_DireturRakitan(TransJual, NoJual, ItemJual)
     WHERE NoJual = OLD.NoJual AND ItemJual = OLD.ItemJual;
  END IF;
  UPDATE tr_jualrakitan_d SET diretur = pes_DireturRakitan(TransJual, NoJual, ItemJual)
   WHERE NoJual = NEW.NoJual AND ItemJual = NEW.ItemJual;
END$$

CREATE OR REPLACE TRIGGER pes_retjualrakitan_d_ad AFTER DELETE ON tr_retjualrakitan_d FOR EACH ROW
BEGIN
  UPDATE tr_jualrakitan_d SET diretur = pes_DireturRakitan(TransJual, NoJual, ItemJual)
   WHERE NoJual = OLD.NoJual AND ItemJual = OLD.ItemJual;
END$$

-- A document cancelled or restored: the order lines and source lines its
-- lines count in.
CREATE OR REPLACE TRIGGER pes_jual_m_au AFTER UPDATE ON tr_jual_m FOR EACH ROW
BEGIN
  IF NOT (OLD.TglBatal <=> NEW.TglBatal) AND stk_IsBatal(OLD.TglBatal) <> stk_IsBatal(NEW.TglBatal) THEN
    UPDATE tr_pojual_d p JOIN tr_jual_d d ON d.NOPO = p.NoPO AND d.ItemPO = p.ItemPO
       SET p.SdhTerima = pes_SdhTerima(p.NoPO, p.ItemPO)
     WHERE d.TransJual = NEW.TransJual AND d.NoJual = NEW.NoJual;
  END IF;
END$$

CREATE OR REPLACE TRIGGER pes_beli_m_au AFTER UPDATE ON tr_beli_m FOR EACH ROW
BEGIN
  IF NOT (OLD.TglBatal <=> NEW.TglBatal) AND stk_IsBatal(OLD.TglBatal) <> stk_IsBatal(NEW.TglBatal) THEN
    UPDATE tr_pobeli_d p JOIN tr_beli_d d ON d.NoPO = p.NoPO AND d.ItemPO = p.ItemPO
       SET p.Diterima = pes_DiterimaPO(p.NoPO, p.ItemPO)
     WHERE d.TransBeli = NEW.TransBeli AND d.NoBeli = NEW.NoBeli;
  END IF;
END$$

CREATE OR REPLACE TRIGGER pes_retjual_m_au AFTER UPDATE ON tr_retjual_m FOR EACH ROW
BEGIN
  IF NOT (OLD.TglBatal <=> NEW.TglBatal) AND stk_IsBatal(OLD.TglBatal) <> stk_IsBatal(NEW.TglBatal) THEN
    UPDATE tr_jual_d j JOIN tr_retjual_d r ON r.NoJual = j.NoJual AND r.ItemJual = j.ItemJual
       SET j.Diretur = pes_DireturJual(j.NoJual, j.ItemJual)
     WHERE r.NoRetJ = NEW.NoRetJ;
  END IF;
END$$

CREATE OR REPLACE TRIGGER pes_retbeli_m_au AFTER UPDATE ON tr_retbeli_m FOR EACH ROW
BEGIN
  IF NOT (OLD.TglBatal <=> NEW.TglBatal) AND stk_IsBatal(OLD.TglBatal) <> stk_IsBatal(NEW.TglBatal) THEN
    UPDATE tr_beli_d b JOIN tr_retbeli_d r ON r.NoBeli = b.NoBeli AND r.ItemBeli = b.ItemBeli
       SET b.Diretur = pes_DireturBeli(b.NoBeli, b.ItemBeli)
     WHERE r.NoRetB = NEW.NoRetB;
  END IF;
END$$

DELIMITER ;
