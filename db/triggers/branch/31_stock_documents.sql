SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Stock triggers of the documents other than the cash desk
-- (routines/branch/31_stock_documents.sql).
--
-- Statement-by-statement documents: each line's insert, change and delete
-- moves the stock before the statement returns; a header's change of date,
-- cancellation or key re-posts its lines; a deleted header takes its lines
-- with it.
--
-- Script documents (purchase, purchase return, invoice, sales return,
-- correction) are
-- posted by StockBefore/StockAfter. Their triggers only catch what a
-- script does outside that bracket: a line deleted while its ledger rows
-- are still there is taken back (and its stock row set to its ledger sum,
-- which also undoes a direct UPDATE of the stock row made before the
-- delete); a header whose date or cancellation changes while posted is
-- posted again; a deleted header takes its lines with it.

DELIMITER $$

-- Purchase.
CREATE OR REPLACE TRIGGER tr_beli_d_ad AFTER DELETE ON tr_beli_d FOR EACH ROW
BEGIN
  -- the warehouse of a purchase's deleted lines, for ReconcileMutasi
  SET @stk_beli_hapus_no = OLD.NoBeli, @stk_beli_hapus_gd = OLD.KodeGd;
  IF EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_beli_d' AND NoTrans = IFNULL(OLD.NoBeli, '')
                AND NoItemTrans = IFNULL(OLD.ItemBeli, 0)) THEN
    CALL stk_HapusRincian('tr_beli_d', NULL, OLD.NoBeli, OLD.ItemBeli);
    CALL stk_SelaraskanPasangan(OLD.KodeBrg, IFNULL(OLD.KodeGd, ''));
  END IF;
END$$

-- The header triggers below run for every row a settlement rewrites (a
-- payment of a hundred documents updates a hundred headers), so an unchanged
-- cancellation date is told apart before the cancellation is worked out.
CREATE OR REPLACE TRIGGER tr_beli_m_au AFTER UPDATE ON tr_beli_m FOR EACH ROW
BEGIN
  IF NOT (OLD.NoBeli <=> NEW.NoBeli AND DATE(OLD.TglBeli) <=> DATE(NEW.TglBeli)
          AND (OLD.TglBatal <=> NEW.TglBatal
               OR (stk_IsBatal(OLD.TglBatal) = stk_IsBatal(NEW.TglBatal)
                   AND (stk_IsBatal(NEW.TglBatal) = 0 OR DATE(OLD.TglBatal) <=> DATE(NEW.TglBatal)))))
     AND EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_beli_d' AND NoTrans IN (OLD.NoBeli, NEW.NoBeli)) THEN
    CALL stk_SinkronDokumen('tr_beli_d', NULL, OLD.NoBeli);
    CALL stk_SinkronDokumen('tr_beli_d', NULL, NEW.NoBeli);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_beli_m_ad AFTER DELETE ON tr_beli_m FOR EACH ROW
BEGIN
  DELETE FROM tr_beli_d WHERE NoBeli = OLD.NoBeli AND TransBeli = OLD.TransBeli;
END$$

-- Purchase return.
CREATE OR REPLACE TRIGGER tr_retbeli_d_ad AFTER DELETE ON tr_retbeli_d FOR EACH ROW
BEGIN
  IF EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_retbeli_d' AND NoTrans = OLD.NoRetB
                AND NoItemTrans = OLD.ItemRetB) THEN
    CALL stk_HapusRincian('tr_retbeli_d', NULL, OLD.NoRetB, OLD.ItemRetB);
    CALL stk_SelaraskanPasangan(OLD.KodeBrg, IFNULL(OLD.KodeGd, ''));
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_retbeli_m_au AFTER UPDATE ON tr_retbeli_m FOR EACH ROW
BEGIN
  IF NOT (OLD.NoRetB <=> NEW.NoRetB AND OLD.TglRetB <=> NEW.TglRetB
          AND (OLD.TglBatal <=> NEW.TglBatal
               OR (stk_IsBatal(OLD.TglBatal) = stk_IsBatal(NEW.TglBatal)
                   AND (stk_IsBatal(NEW.TglBatal) = 0 OR DATE(OLD.TglBatal) <=> DATE(NEW.TglBatal)))))
     AND EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_retbeli_d' AND NoTrans IN (OLD.NoRetB, NEW.NoRetB)) THEN
    CALL stk_SinkronDokumen('tr_retbeli_d', NULL, OLD.NoRetB);
    CALL stk_SinkronDokumen('tr_retbeli_d', NULL, NEW.NoRetB);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_retbeli_m_ad AFTER DELETE ON tr_retbeli_m FOR EACH ROW
BEGIN
  DELETE FROM tr_retbeli_d WHERE NoRetB = OLD.NoRetB;
END$$

-- Wholesale invoice.
CREATE OR REPLACE TRIGGER tr_jual_d_ad AFTER DELETE ON tr_jual_d FOR EACH ROW
BEGIN
  IF EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_jual_d' AND NoTrans = OLD.NoJual
                AND NoItemTrans = OLD.ItemJual) THEN
    CALL stk_HapusRincian('tr_jual_d', NULL, OLD.NoJual, OLD.ItemJual);
    CALL stk_SelaraskanPasangan(OLD.KodeBrg, IFNULL(OLD.KodeGd, ''));
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_jual_m_au AFTER UPDATE ON tr_jual_m FOR EACH ROW
BEGIN
  IF NOT (OLD.NoJual <=> NEW.NoJual AND DATE(OLD.TglJual) <=> DATE(NEW.TglJual)
          AND (OLD.TglBatal <=> NEW.TglBatal
               OR (stk_IsBatal(OLD.TglBatal) = stk_IsBatal(NEW.TglBatal)
                   AND (stk_IsBatal(NEW.TglBatal) = 0 OR DATE(OLD.TglBatal) <=> DATE(NEW.TglBatal)))))
     AND EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_jual_d' AND NoTrans IN (OLD.NoJual, NEW.NoJual)) THEN
    CALL stk_SinkronDokumen('tr_jual_d', NULL, OLD.NoJual);
    CALL stk_SinkronDokumen('tr_jual_d', NULL, NEW.NoJual);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_jual_m_ad AFTER DELETE ON tr_jual_m FOR EACH ROW
BEGIN
  DELETE FROM tr_jual_d WHERE NoJual = OLD.NoJual AND TransJual = OLD.TransJual;
END$$

-- Sales return.
CREATE OR REPLACE TRIGGER tr_retjual_d_ad AFTER DELETE ON tr_retjual_d FOR EACH ROW
BEGIN
  IF EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_retjual_d' AND NoTrans = OLD.NoRetJ
                AND NoItemTrans = OLD.ItemRetJ) THEN
    CALL stk_HapusRincian('tr_retjual_d', NULL, OLD.NoRetJ, OLD.ItemRetJ);
    CALL stk_SelaraskanPasangan(OLD.KodeBrg, IFNULL(OLD.KodeGd, ''));
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_retjual_m_au AFTER UPDATE ON tr_retjual_m FOR EACH ROW
BEGIN
  IF NOT (OLD.NoRetJ <=> NEW.NoRetJ AND DATE(OLD.TglRetJ) <=> DATE(NEW.TglRetJ)
          AND (OLD.TglBatal <=> NEW.TglBatal
               OR (stk_IsBatal(OLD.TglBatal) = stk_IsBatal(NEW.TglBatal)
                   AND (stk_IsBatal(NEW.TglBatal) = 0 OR DATE(OLD.TglBatal) <=> DATE(NEW.TglBatal)))))
     AND EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_retjual_d' AND NoTrans IN (OLD.NoRetJ, NEW.NoRetJ)) THEN
    CALL stk_SinkronDokumen('tr_retjual_d', NULL, OLD.NoRetJ);
    CALL stk_SinkronDokumen('tr_retjual_d', NULL, NEW.NoRetJ);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_retjual_m_ad AFTER DELETE ON tr_retjual_m FOR EACH ROW
BEGIN
  DELETE FROM tr_retjual_d WHERE NoRetJ = OLD.NoRetJ;
END$$

-- Stock correction.
CREATE OR REPLACE TRIGGER tr_koreksistc_d_ad AFTER DELETE ON tr_koreksistc_d FOR EACH ROW
BEGIN
  IF EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_koreksistc_d' AND NoTrans = OLD.NoKoreksi
                AND NoItemTrans = OLD.ItemDet) THEN
    CALL stk_HapusRincian('tr_koreksistc_d', NULL, OLD.NoKoreksi, OLD.ItemDet);
    -- the row was posted to the line's warehouse, or the header's when empty
    CALL stk_SelaraskanPasangan(OLD.KodeBrg, NULL);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_koreksistc_m_au AFTER UPDATE ON tr_koreksistc_m FOR EACH ROW
BEGIN
  IF NOT (OLD.NoKoreksi <=> NEW.NoKoreksi AND OLD.TglKoreksi <=> NEW.TglKoreksi
          AND OLD.KodeGDKoreksi <=> NEW.KodeGDKoreksi)
     AND EXISTS (SELECT 1 FROM tr_kartustock_new WHERE Sumber = 'tr_koreksistc_d'
                    AND NoTrans IN (OLD.NoKoreksi, NEW.NoKoreksi)) THEN
    CALL stk_SinkronDokumen('tr_koreksistc_d', NULL, OLD.NoKoreksi);
    CALL stk_SinkronDokumen('tr_koreksistc_d', NULL, NEW.NoKoreksi);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_koreksistc_m_ad AFTER DELETE ON tr_koreksistc_m FOR EACH ROW
BEGIN
  DELETE FROM tr_koreksistc_d WHERE NoKoreksi = OLD.NoKoreksi;
END$$

-- Damaged goods.
CREATE OR REPLACE TRIGGER tr_buanggd_d_ai AFTER INSERT ON tr_buanggd_d FOR EACH ROW
BEGIN
  CALL stk_PeriksaBaris(NEW.NoBuangGd, NEW.KodeBrg, NEW.Jumlah, NEW.Konv);
  CALL stk_BuangGd_PostBaris(NEW.NoBuangGd, NEW.ItemDet, NEW.KodeBrg, NEW.KodeGdAsal, NEW.Jumlah, NEW.Konv);
END$$

CREATE OR REPLACE TRIGGER tr_buanggd_d_au AFTER UPDATE ON tr_buanggd_d FOR EACH ROW
BEGIN
  IF NOT (OLD.NoBuangGd <=> NEW.NoBuangGd AND OLD.ItemDet <=> NEW.ItemDet AND OLD.KodeBrg <=> NEW.KodeBrg
          AND OLD.KodeGdAsal <=> NEW.KodeGdAsal AND OLD.Jumlah <=> NEW.Jumlah AND OLD.Konv <=> NEW.Konv) THEN
    CALL stk_PeriksaBaris(NEW.NoBuangGd, NEW.KodeBrg, NEW.Jumlah, NEW.Konv);
    CALL stk_HapusRincian('tr_buanggd_d', 'BR', OLD.NoBuangGd, OLD.ItemDet);
    CALL stk_BuangGd_PostBaris(NEW.NoBuangGd, NEW.ItemDet, NEW.KodeBrg, NEW.KodeGdAsal, NEW.Jumlah, NEW.Konv);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_buanggd_d_ad AFTER DELETE ON tr_buanggd_d FOR EACH ROW
BEGIN
  CALL stk_HapusRincian('tr_buanggd_d', 'BR', OLD.NoBuangGd, OLD.ItemDet);
END$$

CREATE OR REPLACE TRIGGER tr_buanggd_m_ai AFTER INSERT ON tr_buanggd_m FOR EACH ROW
BEGIN
  IF stk_AdaRincian('tr_buanggd_d', NULL, NEW.NoBuangGd, NULL) THEN
    CALL stk_SinkronDokumen('tr_buanggd_d', 'BR', NEW.NoBuangGd);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_buanggd_m_au AFTER UPDATE ON tr_buanggd_m FOR EACH ROW
BEGIN
  IF NOT (OLD.NoBuangGd <=> NEW.NoBuangGd) THEN
    CALL stk_SinkronDokumen('tr_buanggd_d', 'BR', OLD.NoBuangGd);
    CALL stk_SinkronDokumen('tr_buanggd_d', 'BR', NEW.NoBuangGd);
  ELSEIF NOT (DATE(OLD.TglBuangGd) <=> DATE(NEW.TglBuangGd) AND stk_IsBatal(OLD.TglBatal) = stk_IsBatal(NEW.TglBatal)
              AND (stk_IsBatal(NEW.TglBatal) = 0 OR DATE(OLD.TglBatal) <=> DATE(NEW.TglBatal))) THEN
    CALL stk_SinkronDokumen('tr_buanggd_d', 'BR', NEW.NoBuangGd);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_buanggd_m_ad AFTER DELETE ON tr_buanggd_m FOR EACH ROW
BEGIN
  DELETE FROM tr_buanggd_d WHERE NoBuangGd = OLD.NoBuangGd;
END$$

-- Warehouse transfer.
CREATE OR REPLACE TRIGGER tr_pindahgd_d_ai AFTER INSERT ON tr_pindahgd_d FOR EACH ROW
BEGIN
  CALL stk_PeriksaBaris(NEW.NoPindahGd, NEW.KodeBrg, NEW.Jumlah, NEW.Konv);
  CALL stk_PindahGd_PostBaris(NEW.NoPindahGd, NEW.ItemDet, NEW.KodeBrg, NEW.KodeGdAsal, NEW.KodeGdTujuan,
                              NEW.Jumlah, NEW.Konv);
END$$

CREATE OR REPLACE TRIGGER tr_pindahgd_d_au AFTER UPDATE ON tr_pindahgd_d FOR EACH ROW
BEGIN
  IF NOT (OLD.NoPindahGd <=> NEW.NoPindahGd AND OLD.ItemDet <=> NEW.ItemDet AND OLD.KodeBrg <=> NEW.KodeBrg
          AND OLD.KodeGdAsal <=> NEW.KodeGdAsal AND OLD.KodeGdTujuan <=> NEW.KodeGdTujuan
          AND OLD.Jumlah <=> NEW.Jumlah AND OLD.Konv <=> NEW.Konv) THEN
    CALL stk_PeriksaBaris(NEW.NoPindahGd, NEW.KodeBrg, NEW.Jumlah, NEW.Konv);
    CALL stk_HapusRincian('tr_pindahgd_d', 'MG', OLD.NoPindahGd, OLD.ItemDet);
    CALL stk_PindahGd_PostBaris(NEW.NoPindahGd, NEW.ItemDet, NEW.KodeBrg, NEW.KodeGdAsal, NEW.KodeGdTujuan,
                                NEW.Jumlah, NEW.Konv);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_pindahgd_d_ad AFTER DELETE ON tr_pindahgd_d FOR EACH ROW
BEGIN
  CALL stk_HapusRincian('tr_pindahgd_d', 'MG', OLD.NoPindahGd, OLD.ItemDet);
END$$

CREATE OR REPLACE TRIGGER tr_pindahgd_m_ai AFTER INSERT ON tr_pindahgd_m FOR EACH ROW
BEGIN
  IF stk_AdaRincian('tr_pindahgd_d', NULL, NEW.NoPindahGd, NULL) THEN
    CALL stk_SinkronDokumen('tr_pindahgd_d', 'MG', NEW.NoPindahGd);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_pindahgd_m_au AFTER UPDATE ON tr_pindahgd_m FOR EACH ROW
BEGIN
  IF NOT (OLD.NoPindahGd <=> NEW.NoPindahGd) THEN
    CALL stk_SinkronDokumen('tr_pindahgd_d', 'MG', OLD.NoPindahGd);
    CALL stk_SinkronDokumen('tr_pindahgd_d', 'MG', NEW.NoPindahGd);
  ELSEIF NOT (DATE(OLD.TglPindahGd) <=> DATE(NEW.TglPindahGd) AND stk_IsBatal(OLD.TglBatal) = stk_IsBatal(NEW.TglBatal)
              AND (stk_IsBatal(NEW.TglBatal) = 0 OR DATE(OLD.TglBatal) <=> DATE(NEW.TglBatal))) THEN
    CALL stk_SinkronDokumen('tr_pindahgd_d', 'MG', NEW.NoPindahGd);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_pindahgd_m_ad AFTER DELETE ON tr_pindahgd_m FOR EACH ROW
BEGIN
  DELETE FROM tr_pindahgd_d WHERE NoPindahGd = OLD.NoPindahGd;
END$$

-- Production: material lines go out, the header brings the finished item in.
CREATE OR REPLACE TRIGGER tr_hasilproduksi_d_ai AFTER INSERT ON tr_hasilproduksi_d FOR EACH ROW
BEGIN
  CALL stk_PeriksaBaris(NEW.NoProduksi, NEW.KodeBrg, NEW.Jml, NEW.Konv);
  CALL stk_Produksi_PostBaris(NEW.TransProd, NEW.NoProduksi, NEW.ItemBrg, NEW.KodeBrg, NEW.KodeGd, NEW.Jml, NEW.Konv);
END$$

CREATE OR REPLACE TRIGGER tr_hasilproduksi_d_au AFTER UPDATE ON tr_hasilproduksi_d FOR EACH ROW
BEGIN
  IF NOT (OLD.TransProd <=> NEW.TransProd AND OLD.NoProduksi <=> NEW.NoProduksi AND OLD.ItemBrg <=> NEW.ItemBrg
          AND OLD.KodeBrg <=> NEW.KodeBrg AND OLD.KodeGd <=> NEW.KodeGd AND OLD.Jml <=> NEW.Jml
          AND OLD.Konv <=> NEW.Konv) THEN
    CALL stk_PeriksaBaris(NEW.NoProduksi, NEW.KodeBrg, NEW.Jml, NEW.Konv);
    CALL stk_HapusRincian('tr_hasilproduksi_d', OLD.TransProd, OLD.NoProduksi, OLD.ItemBrg);
    CALL stk_Produksi_PostBaris(NEW.TransProd, NEW.NoProduksi, NEW.ItemBrg, NEW.KodeBrg, NEW.KodeGd, NEW.Jml,
                                NEW.Konv);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_hasilproduksi_d_ad AFTER DELETE ON tr_hasilproduksi_d FOR EACH ROW
BEGIN
  CALL stk_HapusRincian('tr_hasilproduksi_d', OLD.TransProd, OLD.NoProduksi, OLD.ItemBrg);
END$$

CREATE OR REPLACE TRIGGER tr_hasilproduksi_m_ai AFTER INSERT ON tr_hasilproduksi_m FOR EACH ROW
BEGIN
  CALL stk_PeriksaBaris(NEW.NoProduksi, NEW.KodeProduk, NEW.JmlProduksi, NULL);
  CALL stk_SinkronDokumen('tr_hasilproduksi_m', NEW.TransProd, NEW.NoProduksi);
  IF stk_AdaRincian('tr_hasilproduksi_d', NULL, NEW.NoProduksi, NULL) THEN
    CALL stk_SinkronDokumen('tr_hasilproduksi_d', NEW.TransProd, NEW.NoProduksi);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_hasilproduksi_m_au AFTER UPDATE ON tr_hasilproduksi_m FOR EACH ROW
BEGIN
  IF NOT (OLD.KodeProduk <=> NEW.KodeProduk AND OLD.JmlProduksi <=> NEW.JmlProduksi) THEN
    CALL stk_PeriksaBaris(NEW.NoProduksi, NEW.KodeProduk, NEW.JmlProduksi, NULL);
  END IF;
  IF NOT (OLD.TransProd <=> NEW.TransProd AND OLD.NoProduksi <=> NEW.NoProduksi) THEN
    CALL stk_SinkronDokumen('tr_hasilproduksi_m', OLD.TransProd, OLD.NoProduksi);
    CALL stk_SinkronDokumen('tr_hasilproduksi_d', OLD.TransProd, OLD.NoProduksi);
    CALL stk_SinkronDokumen('tr_hasilproduksi_m', NEW.TransProd, NEW.NoProduksi);
    CALL stk_SinkronDokumen('tr_hasilproduksi_d', NEW.TransProd, NEW.NoProduksi);
  ELSE
    IF NOT (OLD.TglProduksi <=> NEW.TglProduksi AND OLD.KodeProduk <=> NEW.KodeProduk AND OLD.KodeGD <=> NEW.KodeGD
            AND OLD.JmlProduksi <=> NEW.JmlProduksi AND OLD.Nilai <=> NEW.Nilai) THEN
      CALL stk_SinkronDokumen('tr_hasilproduksi_m', NEW.TransProd, NEW.NoProduksi);
    END IF;
    IF NOT (OLD.TglProduksi <=> NEW.TglProduksi) THEN
      CALL stk_SinkronDokumen('tr_hasilproduksi_d', NEW.TransProd, NEW.NoProduksi);
    END IF;
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_hasilproduksi_m_ad AFTER DELETE ON tr_hasilproduksi_m FOR EACH ROW
BEGIN
  CALL stk_HapusDokumen('tr_hasilproduksi_m', OLD.TransProd, OLD.NoProduksi);
  DELETE FROM tr_hasilproduksi_d WHERE TransProd = OLD.TransProd AND NoProduksi = OLD.NoProduksi;
END$$

-- Raw-material issue.
CREATE OR REPLACE TRIGGER tr_bbkeluar_d_ai AFTER INSERT ON tr_bbKeluar_d FOR EACH ROW
BEGIN
  CALL stk_PeriksaBaris(NEW.Nobb, NEW.KodeBrg, NEW.Jml, NEW.Konv);
  CALL stk_BahanKeluar_PostBaris(NEW.Transbb, NEW.Nobb, NEW.Itembb, NEW.KodeBrg, NEW.KodeGd, NEW.Jml, NEW.Konv);
END$$

CREATE OR REPLACE TRIGGER tr_bbkeluar_d_au AFTER UPDATE ON tr_bbKeluar_d FOR EACH ROW
BEGIN
  IF NOT (OLD.Transbb <=> NEW.Transbb AND OLD.Nobb <=> NEW.Nobb AND OLD.Itembb <=> NEW.Itembb
          AND OLD.KodeBrg <=> NEW.KodeBrg AND OLD.KodeGd <=> NEW.KodeGd AND OLD.Jml <=> NEW.Jml
          AND OLD.Konv <=> NEW.Konv) THEN
    CALL stk_PeriksaBaris(NEW.Nobb, NEW.KodeBrg, NEW.Jml, NEW.Konv);
    CALL stk_HapusRincian('tr_bbkeluar_d', OLD.Transbb, OLD.Nobb, OLD.Itembb);
    CALL stk_BahanKeluar_PostBaris(NEW.Transbb, NEW.Nobb, NEW.Itembb, NEW.KodeBrg, NEW.KodeGd, NEW.Jml, NEW.Konv);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_bbkeluar_d_ad AFTER DELETE ON tr_bbKeluar_d FOR EACH ROW
BEGIN
  CALL stk_HapusRincian('tr_bbkeluar_d', OLD.Transbb, OLD.Nobb, OLD.Itembb);
END$$

CREATE OR REPLACE TRIGGER tr_bbkeluar_m_ai AFTER INSERT ON tr_bbKeluar_m FOR EACH ROW
BEGIN
  IF stk_AdaRincian('tr_bbkeluar_d', NULL, NEW.Nobb, NULL) THEN
    CALL stk_SinkronDokumen('tr_bbkeluar_d', NEW.Transbb, NEW.Nobb);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_bbkeluar_m_au AFTER UPDATE ON tr_bbKeluar_m FOR EACH ROW
BEGIN
  IF NOT (OLD.Transbb <=> NEW.Transbb AND OLD.Nobb <=> NEW.Nobb) THEN
    CALL stk_SinkronDokumen('tr_bbkeluar_d', OLD.Transbb, OLD.Nobb);
    CALL stk_SinkronDokumen('tr_bbkeluar_d', NEW.Transbb, NEW.Nobb);
  ELSEIF NOT (OLD.Tglbb <=> NEW.Tglbb) THEN
    CALL stk_SinkronDokumen('tr_bbkeluar_d', NEW.Transbb, NEW.Nobb);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_bbkeluar_m_ad AFTER DELETE ON tr_bbKeluar_m FOR EACH ROW
BEGIN
  DELETE FROM tr_bbKeluar_d WHERE Transbb = OLD.Transbb AND Nobb = OLD.Nobb;
END$$

-- Kit sale.
CREATE OR REPLACE TRIGGER tr_jualrakitan_d_ai AFTER INSERT ON tr_jualrakitan_d FOR EACH ROW
BEGIN
  CALL stk_PeriksaBaris(NEW.NoJual, NEW.KodeBrg, NEW.Jml, NEW.Konv);
  CALL stk_JualRakitan_PostBaris(NEW.TransJual, NEW.NoJual, NEW.ItemJual, NEW.KodeBrg, NEW.KodeGd, NEW.Jml, NEW.Konv);
END$$

CREATE OR REPLACE TRIGGER tr_jualrakitan_d_au AFTER UPDATE ON tr_jualrakitan_d FOR EACH ROW
BEGIN
  IF NOT (OLD.TransJual <=> NEW.TransJual AND OLD.NoJual <=> NEW.NoJual AND OLD.ItemJual <=> NEW.ItemJual
          AND OLD.KodeBrg <=> NEW.KodeBrg AND OLD.KodeGd <=> NEW.KodeGd AND OLD.Jml <=> NEW.Jml
          AND OLD.Konv <=> NEW.Konv) THEN
    CALL stk_PeriksaBaris(NEW.NoJual, NEW.KodeBrg, NEW.Jml, NEW.Konv);
    CALL stk_HapusRincian('tr_jualrakitan_d', OLD.TransJual, OLD.NoJual, OLD.ItemJual);
    CALL stk_JualRakitan_PostBaris(NEW.TransJual, NEW.NoJual, NEW.ItemJual, NEW.KodeBrg, NEW.KodeGd, NEW.Jml,
                                   NEW.Konv);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_jualrakitan_d_ad AFTER DELETE ON tr_jualrakitan_d FOR EACH ROW
BEGIN
  CALL stk_HapusRincian('tr_jualrakitan_d', OLD.TransJual, OLD.NoJual, OLD.ItemJual);
END$$

CREATE OR REPLACE TRIGGER tr_jualrakitan_m_ai AFTER INSERT ON tr_jualrakitan_m FOR EACH ROW
BEGIN
  IF stk_AdaRincian('tr_jualrakitan_d', NULL, NEW.NoJual, NULL) THEN
    CALL stk_SinkronDokumen('tr_jualrakitan_d', NEW.TransJual, NEW.NoJual);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_jualrakitan_m_au AFTER UPDATE ON tr_jualrakitan_m FOR EACH ROW
BEGIN
  IF NOT (OLD.TransJual <=> NEW.TransJual AND OLD.NoJual <=> NEW.NoJual) THEN
    CALL stk_SinkronDokumen('tr_jualrakitan_d', OLD.TransJual, OLD.NoJual);
    CALL stk_SinkronDokumen('tr_jualrakitan_d', NEW.TransJual, NEW.NoJual);
  ELSEIF NOT (OLD.TglJual <=> NEW.TglJual AND stk_IsBatal(OLD.TglBatal) = stk_IsBatal(NEW.TglBatal)
              AND (stk_IsBatal(NEW.TglBatal) = 0 OR OLD.TglBatal <=> NEW.TglBatal)) THEN
    CALL stk_SinkronDokumen('tr_jualrakitan_d', NEW.TransJual, NEW.NoJual);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_jualrakitan_m_ad AFTER DELETE ON tr_jualrakitan_m FOR EACH ROW
BEGIN
  DELETE FROM tr_jualrakitan_d WHERE TransJual = OLD.TransJual AND NoJual = OLD.NoJual;
END$$

-- Kit sale return.
CREATE OR REPLACE TRIGGER tr_retjualrakitan_d_ai AFTER INSERT ON tr_retjualrakitan_d FOR EACH ROW
BEGIN
  CALL stk_PeriksaBaris(NEW.NoRetJ, NEW.KodeBrg, NEW.Jml, NEW.Konv);
  CALL stk_RetRakitan_PostBaris(NEW.TransRetJ, NEW.NoRetJ, NEW.ItemRetJ, NEW.KodeBrg, NEW.KodeGd, NEW.Jml, NEW.Konv,
                                NEW.TransJual, NEW.NoJual, NEW.ItemJual);
END$$

CREATE OR REPLACE TRIGGER tr_retjualrakitan_d_au AFTER UPDATE ON tr_retjualrakitan_d FOR EACH ROW
BEGIN
  IF NOT (OLD.TransRetJ <=> NEW.TransRetJ AND OLD.NoRetJ <=> NEW.NoRetJ AND OLD.ItemRetJ <=> NEW.ItemRetJ
          AND OLD.KodeBrg <=> NEW.KodeBrg AND OLD.KodeGd <=> NEW.KodeGd AND OLD.Jml <=> NEW.Jml
          AND OLD.Konv <=> NEW.Konv AND OLD.NoJual <=> NEW.NoJual AND OLD.ItemJual <=> NEW.ItemJual) THEN
    CALL stk_PeriksaBaris(NEW.NoRetJ, NEW.KodeBrg, NEW.Jml, NEW.Konv);
    CALL stk_HapusRincian('tr_retjualrakitan_d', OLD.TransRetJ, OLD.NoRetJ, OLD.ItemRetJ);
    CALL stk_RetRakitan_PostBaris(NEW.TransRetJ, NEW.NoRetJ, NEW.ItemRetJ, NEW.KodeBrg, NEW.KodeGd, NEW.Jml,
                                  NEW.Konv, NEW.TransJual, NEW.NoJual, NEW.ItemJual);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_retjualrakitan_d_ad AFTER DELETE ON tr_retjualrakitan_d FOR EACH ROW
BEGIN
  CALL stk_HapusRincian('tr_retjualrakitan_d', OLD.TransRetJ, OLD.NoRetJ, OLD.ItemRetJ);
END$$

CREATE OR REPLACE TRIGGER tr_retjualrakitan_m_ai AFTER INSERT ON tr_retjualrakitan_m FOR EACH ROW
BEGIN
  IF stk_AdaRincian('tr_retjualrakitan_d', NULL, NEW.NoRetJ, NULL) THEN
    CALL stk_SinkronDokumen('tr_retjualrakitan_d', NEW.TransRetJ, NEW.NoRetJ);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_retjualrakitan_m_au AFTER UPDATE ON tr_retjualrakitan_m FOR EACH ROW
BEGIN
  IF NOT (OLD.TransRetJ <=> NEW.TransRetJ AND OLD.NoRetJ <=> NEW.NoRetJ) THEN
    CALL stk_SinkronDokumen('tr_retjualrakitan_d', OLD.TransRetJ, OLD.NoRetJ);
    CALL stk_SinkronDokumen('tr_retjualrakitan_d', NEW.TransRetJ, NEW.NoRetJ);
  ELSEIF NOT (OLD.TglRetJ <=> NEW.TglRetJ AND stk_IsBatal(OLD.TglBatal) = stk_IsBatal(NEW.TglBatal)
              AND (stk_IsBatal(NEW.TglBatal) = 0 OR OLD.TglBatal <=> NEW.TglBatal)) THEN
    CALL stk_SinkronDokumen('tr_retjualrakitan_d', NEW.TransRetJ, NEW.NoRetJ);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_retjualrakitan_m_ad AFTER DELETE ON tr_retjualrakitan_m FOR EACH ROW
BEGIN
  DELETE FROM tr_retjualrakitan_d WHERE TransRetJ = OLD.TransRetJ AND NoRetJ = OLD.NoRetJ;
END$$

DELIMITER ;
